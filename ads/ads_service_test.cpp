/*
 * Checks the service's interstitial keys, timed pauses, stored no-ads flag, rewarded answers and
 * remote values against a fake mediator, and then its polling and shows against the real one. The
 * fixture owns the world, the fake and the remote values, and Make() builds a service over them,
 * so a test can change a remote value or restart the world and then build another service. Time
 * moves only when a test steps the harness.
 */
#include "ads/ads_service.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads_mediator_world.h"
#include "engine/player_prefs.h"
#include "storage/fake_database.h"

namespace {

using Plumvale2::Ads::AdsService;

// The mediator seen from the service: availability set by the test, every show written down.
class FakeAds final : public KorvixGames::MaxMediator::IAds {
 public:
  void SetUserConsent(bool) override {}
  bool HasInterstitialAvailable() override { return interstitialReady; }
  bool HasRewardedAvailable() override { return rewardedReady; }
  void LoadRewardedAd() override { ++loads; }
  // A bypassing show is written down with a suffix, so comparing with the bare placement also
  // proves that the service did not ask to skip the cooldown. The callback is ignored.
  bool ShowInterstitial(const std::string& placementId, std::function<void()>, bool bypass) override {
    interstitials.push_back(placementId + (bypass ? " bypass" : ""));
    return true;
  }
  // Pays at once, with no ad on screen, so a test can read the answer straight after the call.
  void ShowRewarded(const std::string& placementId, std::function<void(bool)> callback) override {
    rewarded.push_back(placementId);
    if (callback) callback(true);
  }
  void Dispose() override {}

  bool interstitialReady = true;
  bool rewardedReady = true;
  int loads = 0;
  std::vector<std::string> interstitials;
  std::vector<std::string> rewarded;
};

class AdsServiceTest : public ::testing::Test {
 protected:
  std::shared_ptr<AdsService> Make() { return AdsService::Instantiate(ads, *remote); }

  plumtest::AdsTestWorld world;
  std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
  std::shared_ptr<plumtest::MapRemoteConfig> remote = std::make_shared<plumtest::MapRemoteConfig>();
};

// Four shows are asked for and one gets through: the first meets two keys, the second meets
// "EarlyGameLock", the third finds no ad ready. Adding a key twice and removing it twice must both
// be harmless.
TEST_F(AdsServiceTest, AnyBlockKeepsInterstitialsFromTheMediator) {
  auto service = Make();
  service->AddInterstitialBlock("PowerRainActive");
  service->AddInterstitialBlock("PowerRainActive");
  service->AddInterstitialBlock("EarlyGameLock");
  EXPECT_EQ(service->InterstitialBlocks(), (std::vector<std::string>{"PowerRainActive", "EarlyGameLock"}));
  service->ShowInterstitialVideo("close_upgrade_screen");
  service->RemoveInterstitialBlock("PowerRainActive");
  service->ShowInterstitialVideo("close_upgrade_screen");
  service->RemoveInterstitialBlock("EarlyGameLock");
  service->RemoveInterstitialBlock("EarlyGameLock");
  ads->interstitialReady = false;
  service->ShowInterstitialVideo("close_upgrade_screen");
  ads->interstitialReady = true;
  service->ShowInterstitialVideo("close_rank_up_screen");
  EXPECT_EQ(ads->interstitials, std::vector<std::string>{"close_rank_up_screen"});
}

// In real seconds: "timer0" runs from 0 to 60 and "timer1" from 10 to 70. At 60.5 only "timer1" is
// left, so the 5 s pause takes the freed "timer0" and goes to the end of the list. At 70.5 both
// are gone.
TEST_F(AdsServiceTest, OverlappingPausesHoldTheirOwnKeysInRealTime) {
  auto service = Make();
  engine::Time::SetTimeScale(0);  // the pause ignores the game's time scale
  service->PauseInterstitialForSeconds(60);
  world.harness.StepSeconds(10);
  service->PauseInterstitialForSeconds(60);
  EXPECT_EQ(service->InterstitialBlocks(), (std::vector<std::string>{"timer0", "timer1"}));
  world.harness.StepSeconds(50.5);
  EXPECT_EQ(service->InterstitialBlocks(), std::vector<std::string>{"timer1"});
  service->PauseInterstitialForSeconds(5);
  EXPECT_EQ(service->InterstitialBlocks(), (std::vector<std::string>{"timer1", "timer0"}));
  world.harness.StepSeconds(10);
  EXPECT_TRUE(service->InterstitialBlocks().empty());
  engine::Time::SetTimeScale(1);
  service->ShowInterstitialVideo("close_landmark_screen");
  EXPECT_EQ(ads->interstitials, std::vector<std::string>{"close_landmark_screen"});
}

TEST_F(AdsServiceTest, NoAdsSurvivesARestartAndLeavesRewardedVideos) {
  auto service = Make();
  int raised = 0;
  auto added = service->OnAdsPermanentlyBlocked().Add([&raised] { ++raised; });
  EXPECT_FALSE(service->GetAdsPermanentlyBlocked());
  service->SetAdsPermanentlyBlocked();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(service->GetAdsPermanentlyBlocked());
  // The flag is saved before the restart, since the second service can learn of it only from the
  // stored preferences.
  engine::PlayerPrefs::Save();
  service.reset();
  world.Restart();
  service = Make();
  // The key is back without a new call to SetAdsPermanentlyBlocked(): Instantiate() added it from
  // the stored flag.
  EXPECT_EQ(service->InterstitialBlocks(), std::vector<std::string>{"no-ads-iap"});
  EXPECT_TRUE(service->GetAdsPermanentlyBlocked());
  service->ShowInterstitialVideo("close_upgrade_screen");
  bool paid = false;
  service->ShowRewardedVideo("power_rain", [&paid](bool rewarded) { paid = rewarded; });
  EXPECT_TRUE(ads->interstitials.empty());
  EXPECT_EQ(ads->rewarded, std::vector<std::string>{"power_rain"});
  EXPECT_TRUE(paid);
}

TEST_F(AdsServiceTest, RewardedWithoutAVideoAnswersFalseAtOnce) {
  auto service = Make();
  ads->rewardedReady = false;
  std::vector<bool> answers;
  service->ShowRewardedVideo("hurry-free-gacha", [&answers](bool rewarded) { answers.push_back(rewarded); });
  // Read with no harness step in between, which proves that the refusal is synchronous.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(ads->rewarded.empty());
  service->LoadRewardedVideo();
  EXPECT_EQ(ads->loads, 1);
}

TEST_F(AdsServiceTest, RemotePacingValuesOrDefaults) {
  EXPECT_EQ(Make()->RemoteConfig().TreeRankToEnableInterstitials, 2);
  remote->values["game_ads_remote_config"] =
      R"({"TreeRankToEnableInterstitials": 4, "SecondsWithoutInterstitialsAfterRankUp": 30})";
  // Remote values are read when a service is created, so each change needs a new Make().
  const auto config = Make()->RemoteConfig();
  EXPECT_EQ(config.TreeRankToEnableInterstitials, 4);
  // The remote text lacks this field, so it keeps its default of 60 while the two fields that are
  // present take 4 and 30.
  EXPECT_EQ(config.SecondsWithoutInterstitialsAfterBreakingNews, 60);
  EXPECT_EQ(config.SecondsWithoutInterstitialsAfterRankUp, 30);
  remote->values["game_ads_remote_config"] = R"({"TreeRankToEnableInterstitials": "x"})";
  // A string where a number belongs gives the default 2 again, not 0 and not an exception.
  EXPECT_EQ(Make()->RemoteConfig().TreeRankToEnableInterstitials, 2);
}

// Over the real mediator: polling costs no database request and no log line, and a video pays.
TEST(AdsServiceOverMediatorTest, PollsCostNothingAndVideosPay) {
  plumtest::AdsMediatorWorld w;
  auto counted = std::make_shared<plumtest::FakeDatabase>(w.world.database);
  // The counting database has to be in place before Start(), because the mediator is handed
  // world.database when it is built.
  w.world.database = counted;
  auto& ads = w.Start();
  // The world's unique_ptr owns the mediator. The empty deleter lets the service share it without
  // deleting it a second time.
  std::shared_ptr<KorvixGames::MaxMediator::IAds> shared(&ads, [](auto*) {});
  auto service = AdsService::Instantiate(shared, *w.remote);
  // Both counts are taken after start-up, so the requests and log lines of loading are left out
  // and only the 2000 polls below are measured.
  const int requests = counted->requests;
  const auto lines = w.logger->lines.size();
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(service->HasRewardedVideo());
    ASSERT_TRUE(service->HasInterstitialAvailable());
  }
  EXPECT_EQ(counted->requests, requests);
  EXPECT_EQ(w.logger->lines.size(), lines);
  service->ShowInterstitialVideo("close_upgrade_screen");
  EXPECT_TRUE(w.sdk->Overlay());
  w.CloseAd();
  std::vector<bool> answers;
  service->ShowRewardedVideo("power_rain", [&answers](bool rewarded) { answers.push_back(rewarded); });
  w.CloseAd();
  EXPECT_EQ(answers, std::vector<bool>{true});
}

}  // namespace
