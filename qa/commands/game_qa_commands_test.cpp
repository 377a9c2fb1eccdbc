/*
 * Presses QA panel buttons by label, or runs commands by name, and then reads back the wallet,
 * overseers, tier places, notifications, snapshot calls and log. The base fixture starts a game
 * world, puts an economy in the service locator and fills its own registry; the derived fixture
 * adds a remote configuration and two recorders. Commands look their services up when they run,
 * not when they are registered, so a test can add or remove a service after registration and still
 * affect the next press. The locator is shared by the whole process, so services must be in place
 * before a press and cleared after the test.
 */
#include "qa/commands/game_qa_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/fake_game_economy_controller.h"
#include "engine/application.h"
#include "engine/log_capture.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "overseers/overseer_test_world.h"
#include "qa/commands/i_snapshot_store.h"
#include "qa/qa_tools_infos.h"
#include "qa/qa_tools_registry.h"
#include "services/i_remote_config.h"
#include "services/notifications/game_local_notification_service.h"
#include "services/notifications/i_notification_service.h"
#include "storage/game_snapshots.h"

namespace Plumvale2::QATool {
namespace {

using OverseerConfigs = std::vector<OverseerService::OverseerConfig>;

// The game's commands over the overseer world (wallet, key-value store, overseers) and an
// economy stand-in with three active tiers; buttons are pressed by their labels.
class GameCommandsTest : public ::testing::Test {
 public:
  // Each overseer gets 3 as its last configuration value, the maximum level that the level tests
  // count on. The two null arguments leave CopyFullLog without a debug console, which the test for
  // missing needs expects.
  GameCommandsTest()
      : world(OverseerConfigs{plumtest::Config("A", "Common", 3), plumtest::Config("B", "Common", 3),
                              plumtest::Config("C", "Rare", 3)}) {
    world.Start();
    // The tier commands use only the size of this list, so three default elements are enough to
    // make tiers 0, 1 and 2 active.
    economy->activeTiers.resize(3);
    ServiceLocator::GameServices::RegisterService<GameEconomy::IGameEconomyController>(economy);
    RegisterGameCommands(registry, nullptr, nullptr);
  }
  // Without this the next test in the process would find this test's services in the locator. The
  // body runs before the members are destroyed, so the world still exists here.
  ~GameCommandsTest() override { ServiceLocator::GameServices::Clear(); }

  // The command registered as `name`, run with `args` as a panel row would.
  void Run(const std::string& name, const std::vector<QAToolsPanel::QAValue>& args) {
    // The first runnable command with this name wins, and the return skips the FAIL below. FAIL
    // leaves only this helper: the calling test is marked failed but carries on.
    for (const auto& command : registry.Commands())
      if (command->name == name && command->run) return command->run(args);
    FAIL() << "no command " << name;
  }

  // Searches every declaration of every command for a button whose label matches exactly, line
  // breaks included. The button brings its own arguments, so pressing "Remove 5 Tk each" runs
  // RemoveTokens with 5.
  void Press(const std::string& label) {
    for (const auto& command : registry.Commands())
      for (const auto& declaration : command->declarations)
        if (const auto* button = std::get_if<QAToolsPanel::QAToolsButtonAttribute>(&declaration))
          if (button->ButtonName == label) return QAToolsPanel::QAToolsButtonInfo(command, *button).Invoke();
    FAIL() << "no button " << label;
  }

  plumtest::OverseerTestWorld world;
  // Shared with the service locator, so a change made here is seen by the commands as well.
  std::shared_ptr<plumtest::FakeGameEconomyController> economy = std::make_shared<plumtest::FakeGameEconomyController>();
  QAToolsPanel::QAToolsRegistry registry;
};

TEST_F(GameCommandsTest, CurrencyAndOverseerButtonsDoWhatTheyAreLabelledWith) {
  // One row of the table: `given` prepares the freshly reset world, the labels in `presses` are
  // pressed in order, and `then` checks the result.
  struct Case {
    const char* what;
    std::function<void(GameCommandsTest&)> given;
    std::vector<const char*> presses;
    std::function<void(GameCommandsTest&)> then;
  };
  // Token counts in the fixed order A, B, C.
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
         // Any of the three may be picked, so sorting turns {20, 0, 0} or {0, 20, 0} into the one
         // expected list. It also shows that the 20 were not split.
         std::sort(counts.begin(), counts.end());
         EXPECT_EQ(counts, (std::vector<int>{0, 0, 20}));
       }},
      {"Remove 5 Tk each never goes below 0", [](GameCommandsTest&) {}, {"Add 1 Token each", "Remove 5 Tk each"},
       [tokens](GameCommandsTest& t) {
         // One token minus five ends at 0, not -4. Losing the last token does not lock the
         // overseer again, as the next check shows.
         EXPECT_EQ(tokens(t), (std::vector<int>{0, 0, 0}));
         EXPECT_TRUE(t.world.Overseer("A").Unlocked());
       }},
      {"Allocate Random with three tiers and two unlocked overseers fills tiers 0 and 1",
       [](GameCommandsTest& t) {
         // The first token unlocks an overseer. B stays locked, so only A and C can be placed and
         // tier 2 has nobody left for it.
         t.world.service->AddOverseerToken("A", 1);
         t.world.service->AddOverseerToken("C", 1);
       },
       {"Allocate Random"},
       [](GameCommandsTest& t) {
         // These two must be assertions that stop the check, because the last line dereferences
         // both pointers. Who lands in which tier is random, so only the difference between the
         // ids is tested.
         ASSERT_NE(t.world.Allocation().GetEquippedOverseerAt(0), nullptr);
         ASSERT_NE(t.world.Allocation().GetEquippedOverseerAt(1), nullptr);
         EXPECT_EQ(t.world.Allocation().GetEquippedOverseerAt(2), nullptr);
         EXPECT_NE(t.world.Allocation().GetEquippedOverseerAt(0)->Id(), t.world.Allocation().GetEquippedOverseerAt(1)->Id());
       }},
      {"Remove All from Tree empties every active tier",
       [](GameCommandsTest& t) {
         t.world.service->AddOverseerToken("B", 1);
         // Uses the highest active tier, so a loop that ended one tier early would be noticed.
         t.world.Allocation().EquipOverseer("B", 2);
       },
       {"Remove All from Tree"},
       [](GameCommandsTest& t) { EXPECT_TRUE(t.world.Allocation().GetAllEquippedOverseers().empty()); }},
      {"Level Up All stops at the maximum level",
       [](GameCommandsTest& t) {
         t.world.service->AddOverseerToken("A", 1);
         // Already at the maximum: the command computes min(3, 3 + 1) = 3.
         t.world.Overseer("A").GetDAO().Level = 3;
       },
       {"Level Up All"},
       [](GameCommandsTest& t) {
         EXPECT_EQ(t.world.Overseer("A").Level(), 3);
         EXPECT_EQ(t.world.Overseer("B").Level(), 0) << "a locked overseer is left alone";
       }},
      {"Lock and Remove All locks, empties and unequips",
       [](GameCommandsTest& t) {
         // Gives the overseer tokens and a tier place, so that locking, emptying and unequipping
         // each have something to undo.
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
  // All cases share one world, so everything a case can change is put back before the next one.
  // The rows are reset in memory only; nothing is persisted here.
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

// The level does not change here (min(3, 4) = 3), so a stored 3 and a single update show that the
// command persists and notifies without first checking for a change.
TEST_F(GameCommandsTest, LevelUpAllAtTheMaximumStillStoresTheRowAndRaisesUpdated) {
  world.service->AddOverseerToken("A", 1);  // stored at level 1
  world.Overseer("A").GetDAO().Level = 3;    // the maximum, in memory only: only the command's store writes it
  int updates = 0;
  // Subscribed after the token was added, so updates from that step are not counted.
  world.Overseer("A").Updated().Add([&updates] { ++updates; });
  Press("Level Up All");
  EXPECT_EQ(updates, 1);
  // Writes are queued, so the harness runs for a second before the stored rows are read.
  world.harness.StepSeconds(1);
  const auto rows = world.StoredRows<OverseerService::OverseerDAO>();
  const auto a = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.Id == "A"; });
  ASSERT_NE(a, rows.end());
  EXPECT_EQ(a->Level, 3);
}

TEST_F(GameCommandsTest, ACommandMissingWhatItNeedsNamesItAndChangesNothing) {
  engine::LogCapture log;
  // The button was registered while the economy existed; removing it now still matters because the
  // lookup happens on the press.
  ServiceLocator::GameServices::DeregisterService<GameEconomy::IGameEconomyController>();
  // With an unlocked overseer at hand, an empty tree can only mean that the command stopped for
  // want of the economy, not that it had nobody to place.
  world.service->AddOverseerToken("A", 1);
  Press("Allocate Random");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "EquipRandomOverseers needs the economy (IGameEconomyController)"));
  EXPECT_TRUE(world.Allocation().GetAllEquippedOverseers().empty());

  // This fixture registers no remote configuration, snapshot store or scene objects, so each press
  // should end in an error. One capture collects them all, and the messages are checked together
  // afterwards.
  for (const char* label : {"Unlock All Landmarks WIP", "SpawnLilBird", "Scene 3", "Days Away 5 A", "Manager",
                            "Copy Full Log", "Save 2", "Load 1\n(And quit)", "clear databases"})
    Press(label);
  for (const char* needs : {"UnlockAll needs the landmarks screen in the scene",
                            "TryToSpawnLilBird needs the little-bird spawner in the scene",
                            "LoadBreakingNews needs the scene loader", "EndAndNotifyDaysAway needs the remote configuration",
                            "Manager needs the notification configuration", "CopyFullLog needs the debug console",
                            "QaToolsSave needs the snapshot store", "QaToolsLoad needs the snapshot store",
                            "ClearDbQaTool needs the snapshot store"})
    EXPECT_TRUE(log.Contains(engine::LogType::Error, needs)) << needs;
  // Days Away and Manager quit once they have scheduled something, so this shows that they
  // returned before that point.
  EXPECT_FALSE(engine::Application::IsQuitting());
}

// The remote configuration as shipped: its "local-notification-configs" has three time-away steps
// with two, two and one notification.
class ShippedRemoteConfig final : public KorvixGames::Firebase::IRemoteConfig {
 public:
  // Returns the JSON text of the entry, or an empty string when the resource or the key is absent.
  // Checking `contains` first keeps `at` from throwing on an unknown key.
  std::string GetValue(const std::string& key) override {
    const auto defaults = engine::Resources::LoadJson("RemoteConfig/NotificationsRemoteConfig");
    return defaults && defaults->contains(key) ? defaults->at(key).dump() : "";
  }
  std::string GetDefaultValue(const std::string& key) override { return GetValue(key); }
  void LogError(const std::string&) override {}
};

// Keeps only the kind of call and the id, which is enough to show whether anything was scheduled
// or cancelled.
class RecordingNotifications final : public Notifications::INotificationService {
 public:
  void SetLocalNotification(const std::string& id, const std::string&, const std::string&, engine::DateTime,
                            const std::string&, const std::string&, int) override {
    calls.push_back("set " + id);
  }
  void CancelLocalNotification(const std::string& id) override { calls.push_back("cancel " + id); }
  std::vector<std::string> calls;
};

// The game's snapshots of the harness's data folder, recording what the commands asked of them.
class RecordingSnapshotStore final : public KorvixGames::Database::Tools::ISnapshotStore {
 public:
  void ShutdownAll() override { calls.push_back("ShutdownAll"); }
  void ClearDatabases() override { calls.push_back("ClearDatabases"); }
  void ClearPersistentFiles() override { calls.push_back("ClearPersistentFiles"); }
  // Answers from the real snapshots and is not recorded, because asking is harmless: a command may
  // check a slot and the tests can still demand an empty call list.
  bool SlotExists(int slot) const override { return snapshots.HasSnapshot(slot); }
  void SaveSnapshot(int slot) override { calls.push_back("SaveSnapshot " + std::to_string(slot)); }
  void ClearSnapshot(int slot) override { calls.push_back("ClearSnapshot " + std::to_string(slot)); }
  void LoadSnapshot(int slot) override {
    // Recorded before the load, so the call is still listed if loading throws.
    calls.push_back("LoadSnapshot " + std::to_string(slot));
    snapshots.Load(slot);
  }
  std::vector<std::string> calls;
  KorvixGames::Database::GameSnapshots snapshots = KorvixGames::Database::GameSnapshots::ForThisGame();
};

// Supplies the services that the indexed commands look up, so the range and slot checks are what
// stops them, not a missing service.
class IndexCommandsTest : public GameCommandsTest {
 public:
  IndexCommandsTest() {
    // The notification service keeps static state, so whatever an earlier test left there is
    // dropped before this one starts.
    LocalNotification::GameLocalNotificationService::ResetForTests();
    ServiceLocator::GameServices::RegisterService<KorvixGames::Firebase::IRemoteConfig>(
        std::make_shared<ShippedRemoteConfig>());
    ServiceLocator::GameServices::RegisterService<Notifications::INotificationService>(notifications);
    ServiceLocator::GameServices::RegisterService<KorvixGames::Database::Tools::ISnapshotStore>(store);
  }
  // Runs before the base destructor, so the reset happens while the locator still holds its
  // services.
  ~IndexCommandsTest() override { LocalNotification::GameLocalNotificationService::ResetForTests(); }

  // Every entry below the data folder, so a test sees that nothing was deleted or added.
  std::set<std::string> DataFolder() const {
    // Holds paths only, so a file whose contents changed would not show up. The set makes two
    // listings comparable although directory order is unspecified.
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Application::PersistentDataPath()))
      entries.insert(entry.path().string());
    return entries;
  }

  std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
  std::shared_ptr<RecordingSnapshotStore> store = std::make_shared<RecordingSnapshotStore>();
};

TEST_F(IndexCommandsTest, AnIndexOutOfRangeIsAnErrorNamingTheCommandAndChangesNothing) {
  struct Case {
    const char* command;
    std::vector<QAToolsPanel::QAValue> args;
    const char* error;
  };
  // Values sit just outside the valid ranges: step 3 is the first past steps 0 to 2, and step 2
  // has one notification, so index 1 is already too high. Slots 0 and 6 flank the range 1 to 5.
  const Case cases[] = {
      {"EndAndNotifyDaysAway", {-1, 0}, "EndAndNotifyDaysAway needs a time-away step -1"},
      {"EndAndNotifyDaysAway", {3, 0}, "EndAndNotifyDaysAway needs a time-away step 3"},
      {"EndAndNotifyDaysAway", {0, -1}, "EndAndNotifyDaysAway needs a notification -1 in time-away step 0"},
      {"EndAndNotifyDaysAway", {2, 1}, "EndAndNotifyDaysAway needs a notification 1 in time-away step 2"},
      {"QaToolsSave", {0}, "QaToolsSave needs a snapshot slot from 1 to 5 (not 0)"},
      {"QaToolsSave", {6}, "QaToolsSave needs a snapshot slot from 1 to 5 (not 6)"},
      {"QaToolsClear", {-1}, "QaToolsClear needs a snapshot slot from 1 to 5 (not -1)"},
      {"QaToolsClear", {6}, "QaToolsClear needs a snapshot slot from 1 to 5 (not 6)"},
      {"QaToolsLoad", {0}, "QaToolsLoad needs a snapshot slot from 1 to 5 (not 0)"},
      {"QaToolsLoad", {6}, "QaToolsLoad needs a snapshot slot from 1 to 5 (not 6)"},
  };
  const auto before = DataFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A new capture for each case, so a message from an earlier case cannot satisfy a later one.
    engine::LogCapture log;
    Run(c.command, c.args);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.error));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "nothing was done"));
  }
  // The streamed part is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(notifications->calls.empty()) << notifications->calls.front();
  EXPECT_TRUE(store->calls.empty()) << store->calls.front();
  EXPECT_FALSE(engine::Application::IsQuitting());
  EXPECT_EQ(DataFolder(), before);
}

TEST_F(IndexCommandsTest, LoadingAnEmptySlotIsAnErrorAndLeavesTheGameAsItWas) {
  world.wallet->SetCredits("SC", 42, "test");
  world.harness.StepSeconds(2);  // the wallet has stored its balance
  const auto before = DataFolder();
  // Two empty listings would compare equal and prove nothing, so the folder must hold something
  // first.
  ASSERT_FALSE(before.empty());
  engine::LogCapture log;

  Press("Load 3\n(And quit)");

  EXPECT_TRUE(log.Contains(engine::LogType::Error, "QaToolsLoad needs a saved snapshot in slot 3; nothing was done"));
  // The slot check has to come before any storage work: even ShutdownAll would appear in this
  // list.
  EXPECT_TRUE(store->calls.empty()) << store->calls.front();
  EXPECT_FALSE(engine::Application::IsQuitting());
  EXPECT_EQ(DataFolder(), before);
  EXPECT_DOUBLE_EQ(world.wallet->GetCreditValue("SC"), 42);
  // The databases were not closed: a change still reaches the file.
  world.service->AddOverseerToken("B", 2);
  world.harness.StepSeconds(1);
  const auto rows = world.StoredRows<OverseerService::OverseerDAO>();
  const auto b = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.Id == "B"; });
  ASSERT_NE(b, rows.end());
  EXPECT_EQ(b->TokenCount, 2);
}

}  // namespace
}  // namespace Plumvale2::QATool
