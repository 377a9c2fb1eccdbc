#include "qa/commands/game_qa_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/fake_game_economy_controller.h"
#include "engine/application.h"
#include "engine/log_capture.h"
#include "engine/random.h"
#include "overseers/overseer_test_world.h"
#include "qa/qa_tools_infos.h"
#include "qa/qa_tools_registry.h"

namespace Plumvale2::QATool {
namespace {

using OverseerConfigs = std::vector<OverseerService::OverseerConfig>;

// The game's commands over the overseer world (wallet, key-value store, overseers) and an
// economy stand-in with three active tiers; buttons are pressed by their labels.
class GameCommandsTest : public ::testing::Test {
 public:
  GameCommandsTest()
      : world(OverseerConfigs{plumtest::Config("A", "Common", 3), plumtest::Config("B", "Common", 3),
                              plumtest::Config("C", "Rare", 3)}) {
    world.Start();
    economy->activeTiers.resize(3);
    ServiceLocator::GameServices::RegisterService<GameEconomy::IGameEconomyController>(economy);
    RegisterGameCommands(registry, nullptr, nullptr);
  }
  ~GameCommandsTest() override { ServiceLocator::GameServices::Clear(); }

  void Press(const std::string& label) {
    for (const auto& command : registry.Commands())
      for (const auto& declaration : command->declarations)
        if (const auto* button = std::get_if<QAToolsPanel::QAToolsButtonAttribute>(&declaration))
          if (button->ButtonName == label) return QAToolsPanel::QAToolsButtonInfo(command, *button).Invoke();
    FAIL() << "no button " << label;
  }

  plumtest::OverseerTestWorld world;
  std::shared_ptr<plumtest::FakeGameEconomyController> economy = std::make_shared<plumtest::FakeGameEconomyController>();
  QAToolsPanel::QAToolsRegistry registry;
};

TEST_F(GameCommandsTest, CurrencyAndOverseerButtonsDoWhatTheyAreLabelledWith) {
  struct Case {
    const char* what;
    std::function<void(GameCommandsTest&)> given;
    std::vector<const char*> presses;
    std::function<void(GameCommandsTest&)> then;
  };
  const auto tokens = [](GameCommandsTest& t) {
    std::vector<int> out;
    for (const char* id : {"A", "B", "C"}) out.push_back(t.world.Overseer(id).TokenCount());
    return out;
  };
  const Case cases[] = {
      {"x 10 with 5 SC leaves 50 SC", [](GameCommandsTest& t) { t.world.wallet->SetCredits("SC", 5, "test"); },
       {"x 10"}, [](GameCommandsTest& t) { EXPECT_DOUBLE_EQ(t.world.wallet->GetCreditValue("SC"), 50); }},
      {"Clear SC brings a negative balance back to 0", [](GameCommandsTest& t) { t.world.wallet->SetCredits("SC", -7, "test"); },
       {"Clear SC"}, [](GameCommandsTest& t) { EXPECT_DOUBLE_EQ(t.world.wallet->GetCreditValue("SC"), 0); }},
      {"+ 1B (1e9) SC adds to the balance", [](GameCommandsTest& t) { t.world.wallet->SetCredits("SC", 1, "test"); },
       {"+ 1B (1e9) SC"}, [](GameCommandsTest& t) { EXPECT_DOUBLE_EQ(t.world.wallet->GetCreditValue("SC"), 1e9 + 1); }},
      {"Add 20 Tk to Random gives all 20 to one overseer", [](GameCommandsTest&) {}, {"Add 20 Tk to Random"},
       [tokens](GameCommandsTest& t) {
         auto counts = tokens(t);
         std::sort(counts.begin(), counts.end());
         EXPECT_EQ(counts, (std::vector<int>{0, 0, 20}));
       }},
      {"Remove 5 Tk each never goes below 0", [](GameCommandsTest&) {}, {"Add 1 Token each", "Remove 5 Tk each"},
       [tokens](GameCommandsTest& t) {
         EXPECT_EQ(tokens(t), (std::vector<int>{0, 0, 0}));
         EXPECT_TRUE(t.world.Overseer("A").Unlocked());
       }},
      {"Allocate Random with three tiers and two unlocked overseers fills tiers 0 and 1",
       [](GameCommandsTest& t) {
         t.world.service->AddOverseerToken("A", 1);
         t.world.service->AddOverseerToken("C", 1);
       },
       {"Allocate Random"},
       [](GameCommandsTest& t) {
         ASSERT_NE(t.world.Allocation().GetEquippedOverseerAt(0), nullptr);
         ASSERT_NE(t.world.Allocation().GetEquippedOverseerAt(1), nullptr);
         EXPECT_EQ(t.world.Allocation().GetEquippedOverseerAt(2), nullptr);
         EXPECT_NE(t.world.Allocation().GetEquippedOverseerAt(0)->Id(), t.world.Allocation().GetEquippedOverseerAt(1)->Id());
       }},
      {"Remove All from Tree empties every active tier",
       [](GameCommandsTest& t) {
         t.world.service->AddOverseerToken("B", 1);
         t.world.Allocation().EquipOverseer("B", 2);
       },
       {"Remove All from Tree"},
       [](GameCommandsTest& t) { EXPECT_TRUE(t.world.Allocation().GetAllEquippedOverseers().empty()); }},
      {"Level Up All stops at the maximum level",
       [](GameCommandsTest& t) {
         t.world.service->AddOverseerToken("A", 1);
         t.world.Overseer("A").GetDAO().Level = 3;
       },
       {"Level Up All"},
       [](GameCommandsTest& t) {
         EXPECT_EQ(t.world.Overseer("A").Level(), 3);
         EXPECT_EQ(t.world.Overseer("B").Level(), 0) << "a locked overseer is left alone";
       }},
      {"Lock and Remove All locks, empties and unequips",
       [](GameCommandsTest& t) {
         t.world.service->AddOverseerToken("A", 4);
         t.world.Allocation().EquipOverseer("A", 0);
       },
       {"Lock and Remove All"},
       [](GameCommandsTest& t) {
         const auto& a = t.world.Overseer("A");
         EXPECT_FALSE(a.Unlocked());
         EXPECT_EQ(a.TokenCount(), 0);
         EXPECT_EQ(a.Level(), 0);
         EXPECT_TRUE(t.world.Allocation().GetAllEquippedOverseers().empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int tier = 0; tier < 3; ++tier) world.Allocation().RemoveEquippedOverseer(tier);
    for (const char* id : {"A", "B", "C"}) {
      auto& row = world.Overseer(id).GetDAO();
      row.Unlocked = false;
      row.TokenCount = 0;
      row.Level = 0;
    }
    world.wallet->SetCredits("SC", 0, "test");
    c.given(*this);
    for (const char* label : c.presses) Press(label);
    c.then(*this);
  }
}

TEST_F(GameCommandsTest, LevelUpAllAtTheMaximumStillStoresTheRowAndRaisesUpdated) {
  world.service->AddOverseerToken("A", 1);  // stored at level 1
  world.Overseer("A").GetDAO().Level = 3;    // the maximum, in memory only: only the command's store writes it
  int updates = 0;
  world.Overseer("A").Updated().Add([&updates] { ++updates; });
  Press("Level Up All");
  EXPECT_EQ(updates, 1);
  world.harness.StepSeconds(1);
  const auto rows = world.StoredRows<OverseerService::OverseerDAO>();
  const auto a = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.Id == "A"; });
  ASSERT_NE(a, rows.end());
  EXPECT_EQ(a->Level, 3);
}

TEST_F(GameCommandsTest, ACommandMissingWhatItNeedsNamesItAndChangesNothing) {
  engine::LogCapture log;
  ServiceLocator::GameServices::DeregisterService<GameEconomy::IGameEconomyController>();
  world.service->AddOverseerToken("A", 1);
  Press("Allocate Random");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "EquipRandomOverseers needs the economy (IGameEconomyController)"));
  EXPECT_TRUE(world.Allocation().GetAllEquippedOverseers().empty());

  for (const char* label : {"Unlock All Landmarks WIP", "SpawnLilBird", "Scene 3", "Days Away 5 A", "Manager",
                            "Copy Full Log", "Save 2", "Load 1\n(And quit)", "clear databases"})
    Press(label);
  for (const char* needs : {"UnlockAll needs the landmarks screen in the scene",
                            "TryToSpawnLilBird needs the little-bird spawner in the scene",
                            "LoadBreakingNews needs the scene loader", "EndAndNotifyDaysAway needs the remote configuration",
                            "Manager needs the notification configuration", "CopyFullLog needs the debug console",
                            "SaveSlot needs the snapshot store", "LoadSlot needs the snapshot store",
                            "ClearDbQaTool needs the snapshot store"})
    EXPECT_TRUE(log.Contains(engine::LogType::Error, needs)) << needs;
  EXPECT_FALSE(engine::Application::IsQuitting());
}

}  // namespace
}  // namespace Plumvale2::QATool
