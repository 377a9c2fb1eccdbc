#pragma once

// The ad mediator over the SDK stand-in, for the ads tests (header only).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "ads/ads_test_world.h"
#include "audio/i_audio_control_system.h"
#include "engine/player_prefs.h"
#include "foundation/build_config.h"
#include "foundation/fake_logger.h"
#include "platform/ads/local_ad_sdk.h"
#include "platform/service_fault.h"
#include "services/i_remote_config.h"

namespace plumtest {

// Sound control written down as "on" / "off".
class RecordingAudioControl final : public KorvixGames::MaxMediator::IAudioControlSystem {
 public:
  void TurnMusicOn() override { calls.push_back("on"); }
  void TurnMusicOff() override { calls.push_back("off"); }
  bool IsMusicEnabled() override { return musicEnabled; }

  std::vector<std::string> calls;
  bool musicEnabled = true;
};

// Remote values by key; the defaults are data/RemoteConfig's.
class MapRemoteConfig final : public KorvixGames::Firebase::IRemoteConfig {
 public:
  std::string GetValue(const std::string& key) override {
    const auto found = values.find(key);
    return found != values.end() ? found->second : GetDefaultValue(key);
  }
  std::string GetDefaultValue(const std::string& key) override {
    if (key == "AdAvailabilityConfig")
      return R"({"InterstitialCooldown": 60, "InterstitialCooldownAfterRewardedWatched": 180})";
    if (key == "game_ads_remote_config")
      return R"({"TreeRankToEnableInterstitials": 2, "SecondsWithoutInterstitialsAfterBreakingNews": 60, "SecondsWithoutInterstitialsAfterRankUp": 60})";
    return "";
  }
  void LogError(const std::string& message) override { errors.push_back(message); }

  using KorvixGames::Firebase::IRemoteConfig::GetValue;
  std::map<std::string, std::string> values;
  std::vector<std::string> errors;
};

inline KorvixGames::BuildConfig TestBuildConfig() {
  KorvixGames::BuildConfig config;
  config.MaxInterstitialUnitIdAndroid = "inter-unit";
  config.MaxRewardedUnitIdAndroid = "reward-unit";
  return config;
}

// A world with the SDK stand-in (ads shown with no countdown unless a test sets one) and the
// mediator's services. Start() builds the mediator and waits until it has started and both ads
// are loaded.
class AdsMediatorWorld {
 public:
  AdsMediatorWorld() { KorvixGames::MaxMediator::Ads::ResetForTests(); }
  ~AdsMediatorWorld() {
    ads.reset();
    wrapper.reset();
    sdk.reset();
    KorvixGames::MaxMediator::Ads::ResetForTests();
    platform::ServiceFault::ResetForTests();
  }

  std::unique_ptr<KorvixGames::MaxMediator::Ads> Make(bool cmp = false, bool gdpr = true,
                                                      KorvixGames::BuildConfig config = TestBuildConfig()) {
    if (!sdk) NewSdk();
    std::shared_ptr<platform::IAdSdk> used = wrapper ? wrapper : std::shared_ptr<platform::IAdSdk>(sdk);
    return std::make_unique<KorvixGames::MaxMediator::Ads>(world.analytics, world.database, audio, remote, logger, cmp,
                                                           gdpr, used, config, std::string(86, 'k'));
  }
  void NewSdk() {
    sdk = std::make_shared<platform::LocalAdSdk>(true);
    sdk->script.countdownSeconds = 0;
  }
  KorvixGames::MaxMediator::Ads& Start(bool cmp = false, bool gdpr = true) {
    ads = Make(cmp, gdpr);
    world.harness.StepSeconds(1.2);
    return *ads;
  }
  // Shows nothing itself: closes the ad on screen.
  void CloseAd() {
    if (auto* overlay = sdk->Overlay().Get()) overlay->Close();
    world.harness.Step();
  }
  int ErrorLines(const std::string& fragment) const {
    int count = 0;
    for (const auto& line : logger->lines)
      if (line.level == FakeLogger::Level::Error && line.message.find(fragment) != std::string::npos) ++count;
    return count;
  }

  AdsTestWorld world;
  std::shared_ptr<RecordingAudioControl> audio = std::make_shared<RecordingAudioControl>();
  std::shared_ptr<MapRemoteConfig> remote = std::make_shared<MapRemoteConfig>();
  std::shared_ptr<FakeLogger> logger = std::make_shared<FakeLogger>();
  std::shared_ptr<platform::LocalAdSdk> sdk;
  // When set, what the mediator is given instead of `sdk` (a wrapper around it).
  std::shared_ptr<platform::IAdSdk> wrapper;
  std::unique_ptr<KorvixGames::MaxMediator::Ads> ads;
};

}  // namespace plumtest
