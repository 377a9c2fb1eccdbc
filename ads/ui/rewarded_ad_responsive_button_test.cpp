/*
 * Checks the button against a fake ads service whose readiness flag the tests flip by hand. The
 * harness advances time, so each test changes the flag or the hold, steps past a refresh where one
 * is needed, and reads the button's state. Between them the tests cover polling under a stopped
 * game clock, the refresh on enabling, and the hold's precedence over a ready video.
 */
#include "ads/ui/rewarded_ad_responsive_button.h"

#include <gtest/gtest.h>

#include <memory>

#include "ads/fake_ads_service.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/test_harness.h"
#include "engine/time.h"

namespace Plumvale2::Ads::UI {
namespace {

class RewardedAdResponsiveButtonTest : public ::testing::Test {
 protected:
  RewardedAdResponsiveButtonTest() {
    // Cleared before the component is added, so the refresh on enabling finds no video.
    ads->rewardedReady = false;
    go = engine::GameObject::Create("VideoButton");
    go->AddComponent<engine::Image>();
    button = go->AddComponent<engine::Button>();
    go->AddComponent<RewardedAdResponsiveButton>(ads);
  }

  engine::TestHarness harness;
  std::shared_ptr<plumtest::FakeAdsService> ads = std::make_shared<plumtest::FakeAdsService>();
  engine::GameObject* go = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(RewardedAdResponsiveButtonTest, FollowsTheVideoInRealTimeAlsoWhenTheGameIsPaused) {
  EXPECT_FALSE(button->Interactable()) << "no video when the button wakes";
  engine::Time::SetTimeScale(0);
  ads->rewardedReady = true;
  // Two periods are 0.25 seconds, which leaves room for at least one refresh however the frames
  // fall.
  harness.StepSeconds(RewardedAdResponsiveButton::kRefreshSeconds * 2);
  EXPECT_TRUE(button->Interactable()) << "a loaded video enables it at the next test, paused or not";
  ads->rewardedReady = false;
  harness.StepSeconds(RewardedAdResponsiveButton::kRefreshSeconds * 2);
  EXPECT_FALSE(button->Interactable());
  engine::Time::SetTimeScale(1);
}

TEST_F(RewardedAdResponsiveButtonTest, EnablingAgainTestsAtOnce) {
  go->SetActive(false);
  ads->rewardedReady = true;
  go->SetActive(true);
  EXPECT_TRUE(button->Interactable());
}

// A press waiting for its video holds the button off; the refresh must not turn it back on.
TEST_F(RewardedAdResponsiveButtonTest, AHeldButtonStaysOffUntilReleased) {
  auto* responsive = go->GetComponent<RewardedAdResponsiveButton>();
  ads->rewardedReady = true;
  responsive->SetHeld(true);
  EXPECT_FALSE(button->Interactable());
  harness.StepSeconds(RewardedAdResponsiveButton::kRefreshSeconds * 3);
  EXPECT_FALSE(button->Interactable()) << "held through the refreshes";
  // Disabling stops the routine and enabling refreshes at once; the hold survives because neither
  // of them touches it.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_FALSE(button->Interactable()) << "and when enabled again";
  responsive->SetHeld(false);
  EXPECT_TRUE(button->Interactable()) << "released: it follows the video at once";
  ads->rewardedReady = false;
  responsive->SetHeld(true);
  responsive->SetHeld(false);
  EXPECT_FALSE(button->Interactable()) << "released with no video: still off";
}

}  // namespace
}  // namespace Plumvale2::Ads::UI
