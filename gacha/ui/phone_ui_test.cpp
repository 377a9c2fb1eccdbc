// The fame phone on the bottom bar: what it shows for a fame balance, what a press spends and
// draws or where it sends the player, its cost asset, and presses while a cut-scene is on.
#include "gacha/ui/phone_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/fake_game_economy_controller.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/text.h"
#include "foundation/game_services.h"
#include "gacha/i_overseers_gacha.h"
#include "gacha/overseers_gacha.h"
#include "gacha/ui/fame_points_cost_config.h"
#include "gacha/ui/phone_ui_builder.h"
#include "startup/scene_loader.h"
#include "storage/fake_credits.h"

namespace Plumvale2::FamePhone::UI {
namespace {

using Builder = PhoneUIBuilder;

// Records the draws; each opens its cut-scene as the real gacha does.
class RecordingGacha final : public Gacha::IOverseersGacha {
 public:
  // Shares the fixture's loader, so a draw's cut-scene goes through the same loader that the phone
  // finds in the service locator.
  explicit RecordingGacha(std::shared_ptr<SceneManagement::ISceneLoader> loader) : loader(std::move(loader)) {}
  void DrawCommonGacha(const std::string& source) override {
    draws.push_back("common " + source);
    // A press must be followed by a real cut-scene load, otherwise the tests of blocked presses
    // would have nothing that blocks them.
    Gacha::OverseersGacha::DisplayGachaCutscene(loader, false, "drawn");
  }
  void DrawFreeGacha(const std::string& source) override { draws.push_back("free " + source); }
  engine::DateTime LastFreeGachaGet() const override { return {}; }
  void SetLastFreeGachaGet(const engine::DateTime&) override {}

  std::vector<std::string> draws;
  std::shared_ptr<SceneManagement::ISceneLoader> loader;
};

class PhoneTest : public ::testing::Test {
 protected:
  // Registers the fakes before a scene is loaded, because the phone is built without services and
  // looks them up when it starts.
  PhoneTest() {
    using ServiceLocator::GameServices;
    GameServices::RegisterService<KorvixGames::ICredits>(credits);
    GameServices::RegisterService<Gacha::IOverseersGacha>(gacha);
    GameServices::RegisterService<GameEconomy::IGameEconomyController>(economy);
    GameServices::RegisterService<SceneManagement::ISceneLoader>(loader);
    // The cut-scene is registered with an empty setup: the phone cares only whether the scene is
    // loading or open, not what is in it.
    engine::SceneManager::Register(Gacha::OverseersGacha::kGachaSceneName, [](engine::Scene&) {});
    // The setup runs at each load of "Hud", so `phone` points to the phone of the latest load.
    engine::SceneManager::Register("Hud", [this](engine::Scene& scene) {
      engine::GameObject* canvas = scene.CreateObject("HudCanvas");
      canvas->AddComponent<engine::Canvas>();
      phone = Builder::Build(*canvas, {0, 0});
      phone->SetOpenShop([this] { ++shopsOpened; });
    });
  }
  ~PhoneTest() override { ServiceLocator::GameServices::Clear(); }

  // Sets the balance before loading, so the phone's first display is already for `fame`. The two
  // steps let the load finish and the components start.
  void Start(double fame) {
    credits->SetCredits(PhoneUI::kFameCredit, fame, "test");
    loader->LoadScene("Hud", engine::LoadMode::Single);
    harness.Step(2);
  }
  std::string Calls() { return engine::GameObject::Find(Builder::kCallsText)->GetComponent<engine::Text>()->GetText(); }
  float Fill() { return engine::GameObject::Find(Builder::kBarFill)->GetComponent<engine::Image>()->FillAmount(); }
  // Returns the last trigger the phone's animator was given, or an empty string when there was
  // none. Earlier triggers are passed over, since only the final look counts.
  std::string LastTrigger() {
    std::string last;
    for (const auto& call : engine::GameObject::Find(Builder::kPhone)->GetComponent<engine::Animator>()->Calls())
      if (call.method == "SetTrigger") last = call.parameter;
    return last;
  }
  double Fame() { return credits->GetCreditValue(PhoneUI::kFameCredit); }
  // Unloads the cut-scene and steps until it is gone, after which a press can draw again.
  void CloseCutscene() {
    loader->UnloadScene(Gacha::OverseersGacha::kGachaSceneName);
    harness.Step(2);
  }

  // Declared first, so it is built before the other members and destroyed after them.
  engine::TestHarness harness;
  // Must stay above `credits`, whose initializer takes it; the fake writes its credit changes
  // here.
  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<plumtest::FakeCredits> credits = std::make_shared<plumtest::FakeCredits>(journal);
  // Must stay above `gacha`, which copies this pointer in its initializer.
  std::shared_ptr<SceneManagement::SceneLoader> loader = std::make_shared<SceneManagement::SceneLoader>();
  std::shared_ptr<RecordingGacha> gacha = std::make_shared<RecordingGacha>(loader);
  std::shared_ptr<plumtest::FakeGameEconomyController> economy = std::make_shared<plumtest::FakeGameEconomyController>();
  PhoneUI* phone = nullptr;
  int shopsOpened = 0;
};

TEST_F(PhoneTest, ShowsCallsAndFillAndAPressSpendsOneCallAndDraws) {
  struct Case {
    double fame;
    std::string calls;
    float fill;
    std::string trigger;
    double fameAfterPress;
    std::size_t draws;
  };
  // At a cost of 100, 250 points give two calls with 50 over, so the fill is 0.5 and a press
  // leaves 150. Exactly 100 is one call with an empty bar, and 99 falls just short: no call, the
  // bar at 0.99 and nothing spent.
  for (const Case& c : {Case{250, "2", 0.5f, "Available", 150, 1}, Case{100, "1", 0, "Available", 0, 1},
                        Case{99, "0", 0.99f, "NotAvailable", 99, 0}}) {
    SCOPED_TRACE(c.fame);
    // The recorder and the journal live through all the cases, so they are emptied to leave only
    // this case's entries.
    gacha->draws.clear();
    journal->clear();
    Start(c.fame);
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_FLOAT_EQ(Fill(), c.fill);
    EXPECT_EQ(LastTrigger(), c.trigger);
    ASSERT_TRUE(engine::GameObject::Find(Builder::kPhone));
    phone->Press();
    EXPECT_DOUBLE_EQ(Fame(), c.fameAfterPress);
    EXPECT_EQ(gacha->draws.size(), c.draws);
    if (c.draws == 1) {
      EXPECT_EQ(gacha->draws[0], "common free");
      // The debit is one call's cost under the phone's own placement, not the whole balance.
      EXPECT_EQ(journal->back(), "FameCurrency -100 draw-free-gacha");
      // The display follows its own debit.
      EXPECT_EQ(Calls(), c.fameAfterPress >= 100 ? "1" : "0");
      // An open cut-scene makes presses do nothing, so it must be gone before the next case
      // presses.
      CloseCutscene();
    }
  }
}

TEST_F(PhoneTest, ShortOfFameAPressOpensTheShopOnlyOnceABranchIsActive) {
  Start(99);
  phone->Press();
  EXPECT_EQ(shopsOpened, 0) << "no branch yet: nothing";
  // The balance stays at 99; the branch alone changes between the two presses, so it alone decides
  // whether the shop opens.
  economy->SetHasActiveBranch(true);
  phone->Press();
  EXPECT_EQ(shopsOpened, 1);
  EXPECT_TRUE(gacha->draws.empty());
  EXPECT_DOUBLE_EQ(Fame(), 99);
}

TEST_F(PhoneTest, FollowsTheFameBalanceOnly) {
  Start(0);
  EXPECT_EQ(Calls(), "0");
  // A change of another credit must leave the count alone.
  credits->AddCredits("SC", 500, "test");
  EXPECT_EQ(Calls(), "0");
  // 320 points pay for three calls and leave 20 of the next 100, hence the fill of 0.2. No step
  // runs before the checks, so the display has to refresh within the credit change itself.
  credits->AddCredits(PhoneUI::kFameCredit, 320, "quest");
  EXPECT_EQ(Calls(), "3");
  EXPECT_FLOAT_EQ(Fill(), 0.2f);
  EXPECT_EQ(LastTrigger(), "Available");
}

TEST_F(PhoneTest, PressesWhileACutsceneIsOnItsWayOrOpenDoNothing) {
  // 1000 points pay for ten calls, so only the cut-scene can hold back the later presses.
  Start(1000);
  phone->Press();
  phone->Press();  // the cut-scene is still loading
  EXPECT_EQ(gacha->draws.size(), 1u);
  harness.Step(2);
  phone->Press();  // it is open
  EXPECT_EQ(gacha->draws.size(), 1u);
  // One debit of 100 for three presses: the blocked ones must not spend either.
  EXPECT_DOUBLE_EQ(Fame(), 900);
  CloseCutscene();
  phone->Press();
  EXPECT_EQ(gacha->draws.size(), 2u);
}

// The balances in the phone tests above are worked out from this cost.
TEST(FamePointsCostConfigTest, TheShippedCostIs100) {
  engine::TestHarness harness;
  EXPECT_FLOAT_EQ(FamePointsCostConfig::Load().FamePointsCost, 100);
}

TEST(FamePointsCostConfigTest, ACostNotAboveZeroOrNotANumberIsALoadErrorNamingAssetAndField) {
  // 1e39 is a valid JSON number but lies beyond the float range, which ends near 3.4e38, so it
  // must be refused like zero, a negative number and text.
  for (const char* text : {R"({"FamePointsCost": 0})", R"({"FamePointsCost": -5})", R"({"FamePointsCost": 1e39})",
                           R"({"FamePointsCost": "a lot"})"}) {
    SCOPED_TRACE(text);
    try {
      FamePointsCostConfig::FromJson(nlohmann::ordered_json::parse(text), "Configs/FamePointsCostConfig");
      // Reached only when FromJson did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("Configs/FamePointsCostConfig"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("FamePointsCost"), std::string::npos) << e.what();
    }
  }
  // A missing field is no error and gives the default of 100.
  EXPECT_FLOAT_EQ(FamePointsCostConfig::FromJson(nlohmann::ordered_json::parse("{}"), "x").FamePointsCost, 100);
  // The lower bound is zero, not one: a fractional cost is accepted.
  EXPECT_FLOAT_EQ(FamePointsCostConfig::FromJson(nlohmann::ordered_json::parse(R"({"FamePointsCost": 0.5})"), "x").FamePointsCost,
                  0.5f);
}

}  // namespace
}  // namespace Plumvale2::FamePhone::UI
