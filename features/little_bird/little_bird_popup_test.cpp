#include "features/little_bird/little_bird_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ui/rewarded_ad_responsive_button.h"
#include "economy/fake_game_economy_controller.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "foundation/currency_abbreviator.h"
#include "engine/ui_test_driver.h"
#include "features/little_bird/little_bird_popup_arguments.h"
#include "features/little_bird/little_bird_popup_scene.h"
#include "features/little_bird/little_bird_test_world.h"

namespace Plumvale2::LittleBird {
namespace {

Configs::LittleBirdConfig Config() {
  Configs::LittleBirdConfig config;
  config.GapBetweenBirds = 30;
  config.BirdDefaultRewardMultiplier = 2;
  config.VideoAdMultiplier = 3;
  config.HardCurrencyRewardWithoutAd = 1;
  config.HardCurrencyAdReward = 5;
  return config;
}

// The popup over an economy that earns 100 per second without bonuses.
class LittleBirdPopupTest : public ::testing::Test {
 protected:
  LittleBirdPopupTest() {
    economy->birdIncomePerSecond = 100;
    services = world.Services();
    services.economy = economy;
    LittleBirdPopupScene::Register(services, Config());
  }
  void Open(bool isHc) {
    world.loader->LoadScene(LittleBirdPopupScene::kSceneName, engine::LoadMode::Additive,
                            std::make_shared<LittleBirdPopupArguments>(isHc));
    world.harness.Step(2);
  }
  bool Open() const { return world.loader->IsSceneLoaded(LittleBirdPopupScene::kSceneName); }
  bool Click(const char* name) { return ui.ClickButton(name); }
  // The exit animation and the unload.
  void StepPastTheExit() { world.harness.StepSeconds(LittleBirdPopupScene::kOutSeconds + 0.2); }

  plumtest::LittleBirdTestWorld world;
  std::shared_ptr<plumtest::FakeGameEconomyController> economy = std::make_shared<plumtest::FakeGameEconomyController>();
  LittleBirdServices services;
  engine::UiTestDriver ui{&world.harness};
};

// 100 per second with multipliers 2 and 3: the popup shows the amount with the video (600); OK
// grants 200, a watched video 600, a cancelled one nothing. Hard currency: 5 shown, 1 or 5.
TEST_F(LittleBirdPopupTest, TheRewardCase) {
  struct Case {
    const char* name;
    bool isHc;
    const char* button;
    bool watched;
    const char* shown;
    double soft, hard;
    const char* videoAd;
  };
  const std::string six = Utils::CurrencyAbbreviator::Abbreviate(600);
  const char* kSix = six.c_str();
  const Case cases[] = {
      {"money OK", false, LittleBirdPopupScene::kOkButton, false, kSix, 200, 0, "no"},
      {"money video", false, LittleBirdPopupScene::kVideoButton, true, kSix, 600, 0, "yes"},
      {"money video cancelled", false, LittleBirdPopupScene::kVideoButton, false, kSix, 0, 0, ""},
      {"gems OK", true, LittleBirdPopupScene::kOkButton, false, "5", 0, 1, "no"},
      {"gems video", true, LittleBirdPopupScene::kVideoButton, true, "5", 0, 5, "yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    economy->birdSoftGranted = economy->birdHardGranted = 0;
    const int collectedBefore = world.Events("lilbird_collected");
    Open(c.isHc);
    ASSERT_TRUE(Open());
    const char* shownText = c.isHc ? LittleBirdPopupScene::kAmountHC : LittleBirdPopupScene::kAmountSC;
    EXPECT_EQ(ui.ReadText(shownText).value_or("(hidden)"), c.shown);  // abbreviated
    EXPECT_FALSE(ui.ReadText(c.isHc ? LittleBirdPopupScene::kAmountSC : LittleBirdPopupScene::kAmountHC).has_value());
    ASSERT_TRUE(Click(c.button));
    if (std::string(c.button) == LittleBirdPopupScene::kVideoButton) {
      EXPECT_EQ(world.ads->placements.back(), "little_bird_ad");
      world.ads->Answer(c.watched);
    }
    StepPastTheExit();
    EXPECT_FALSE(Open());
    EXPECT_EQ(economy->birdSoftGranted, c.soft);
    EXPECT_EQ(economy->birdHardGranted, c.hard);
    EXPECT_EQ(world.Events("lilbird_collected") - collectedBefore, c.videoAd[0] ? 1 : 0);
    if (c.videoAd[0]) {
      EXPECT_EQ(world.LastVideoAdParameter(), c.videoAd);
    }
    EXPECT_EQ(world.loader->GetSceneArguments(LittleBirdPopupScene::kSceneName), nullptr);
  }
}

// OK then the video, OK twice during the exit animation, the video answered twice: one grant.
TEST_F(LittleBirdPopupTest, TwoChoicesGrantOnce) {
  Open(false);
  ASSERT_TRUE(Click(LittleBirdPopupScene::kOkButton));
  EXPECT_FALSE(Click(LittleBirdPopupScene::kVideoButton));
  EXPECT_FALSE(Click(LittleBirdPopupScene::kOkButton));
  StepPastTheExit();
  EXPECT_EQ(economy->birdGrants, 1);
  EXPECT_TRUE(world.ads->placements.empty());

  Open(false);
  ASSERT_TRUE(Click(LittleBirdPopupScene::kVideoButton));
  EXPECT_FALSE(Click(LittleBirdPopupScene::kOkButton));
  world.ads->Answer(true);
  world.ads->Answer(true);
  StepPastTheExit();
  EXPECT_EQ(economy->birdGrants, 2);
  EXPECT_EQ(economy->birdSoftGranted, 200 + 600);
}

// The popup closes while the video plays; the video completes after the unload and pays once,
// touching nothing that is gone (ASan would say).
TEST_F(LittleBirdPopupTest, AVideoCompletingAfterTheUnloadGrantsOnce) {
  Open(false);
  ASSERT_TRUE(Click(LittleBirdPopupScene::kVideoButton));
  StepPastTheExit();
  ASSERT_FALSE(Open());
  EXPECT_EQ(economy->birdGrants, 0);
  world.ads->Answer(true);
  world.ads->Answer(true);
  world.harness.Step();
  EXPECT_EQ(economy->birdGrants, 1);
  EXPECT_EQ(economy->birdSoftGranted, 600);
}

// The video button is usable only while a video is ready, and from the press on it stays off
// although the next video is ready at once.
TEST_F(LittleBirdPopupTest, TheVideoButtonFollowsHasRewardedVideo) {
  world.ads->ready = false;
  Open(false);
  EXPECT_FALSE(Click(LittleBirdPopupScene::kVideoButton));
  world.ads->ready = true;
  world.harness.StepSeconds(Ads::UI::RewardedAdResponsiveButton::kRefreshSeconds * 2);
  const engine::GameObject* button = engine::GameObject::Find(LittleBirdPopupScene::kVideoButton);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(Click(LittleBirdPopupScene::kVideoButton));
  EXPECT_EQ(world.ads->placements.size(), 1u);
  // A refresh falls before the exit animation ends.
  static_assert(Ads::UI::RewardedAdResponsiveButton::kRefreshSeconds * 1.5 < LittleBirdPopupScene::kOutSeconds);
  world.harness.StepSeconds(Ads::UI::RewardedAdResponsiveButton::kRefreshSeconds * 1.5);
  ASSERT_TRUE(Open());
  EXPECT_TRUE(button->ActiveInHierarchy()) << "the panel stays up while it shrinks";
  EXPECT_FALSE(button->GetComponent<engine::Button>()->Interactable()) << "waiting for the video's answer";
  EXPECT_FALSE(Click(LittleBirdPopupScene::kVideoButton));
  EXPECT_EQ(world.ads->placements.size(), 1u);
}

// The back key after 0.5 s closes without a reward; closing acts once (the exit animation's
// event afterwards changes nothing).
TEST_F(LittleBirdPopupTest, TheBackKeyClosesWithoutAReward) {
  const auto* journal = world.audio->journal.get();
  Open(false);
  world.harness.StepSeconds(0.6);
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  world.harness.Step();
  engine::Input::InjectKeyUp(engine::KeyCode::Escape);
  world.harness.Step(3);
  EXPECT_FALSE(Open());
  EXPECT_EQ(economy->birdGrants, 0);
  EXPECT_EQ(world.exitPopups, 0);
  int exits = 0, enters = 0;
  for (const auto& line : *journal) {
    if (line.rfind("sound sfx_lilbird_exit", 0) == 0) ++exits;
    if (line.rfind("sound sfx_lilbird_enter", 0) == 0) ++enters;
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

TEST_F(LittleBirdPopupTest, OpenedWithoutItsRecordItClosesWithAnError) {
  world.loader->LoadScene(LittleBirdPopupScene::kSceneName, engine::LoadMode::Additive);
  world.harness.Step(3);
  EXPECT_FALSE(Open());
  EXPECT_EQ(economy->birdGrants, 0);
}

}  // namespace
}  // namespace Plumvale2::LittleBird
