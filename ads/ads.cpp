/*
 * Starts the ad SDK and passes ad requests to one rewarded and one interstitial mediator. The
 * constructor checks the configuration, subscribes to the started event and initializes the SDK;
 * the event handler sets consent, creates both mediators and only then raises the static
 * isInitialized flag. Coroutines poll that flag, and the shared `alive` flag tells them whether
 * their instance is still in use. Dispose ends both mediators and lowers the flag again, so that
 * another instance can be made.
 */
#include "ads/ads.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "ads/ad_availability_config.h"
#include "engine/awaitables.h"
#include "engine/player_prefs.h"
#include "engine/settings.h"
#include "engine/spawn.h"

namespace KorvixGames::MaxMediator {

namespace {
constexpr const char* kAdAvailabilityConfigKey = "AdAvailabilityConfig";
constexpr double kInitializationPollSeconds = 0.5;

// Gives the defaults when remote config has no value. It is asked again at each use, so the
// cooldown after a rewarded ad follows the current value.
AdAvailabilityConfig ReadAvailability(Firebase::IRemoteConfig& remoteConfig) {
  return remoteConfig.GetValue<std::optional<AdAvailabilityConfig>>(kAdAvailabilityConfigKey)
      .value_or(AdAvailabilityConfig{});
}
}  // namespace

std::shared_ptr<ILogger> Ads::logger;
bool Ads::isInitialized = false;
bool Ads::earlyAccessLogged = false;

Ads::Ads(std::shared_ptr<IAnalytics> analyticsService, std::shared_ptr<Database::IDatabase> database,
         std::shared_ptr<IAudioControlSystem> audioControlSystem, std::shared_ptr<Firebase::IRemoteConfig> remoteConfig,
         std::shared_ptr<ILogger> loggerService, bool enabledCMPuserConsent, bool receivedGDPRConsent,
         std::shared_ptr<platform::IAdSdk> sdk)
    : Ads(std::move(analyticsService), std::move(database), std::move(audioControlSystem), std::move(remoteConfig),
          std::move(loggerService), enabledCMPuserConsent, receivedGDPRConsent, std::move(sdk), BuildConfig::Get(),
          engine::Settings::Get(kSdkKeySetting).value_or("")) {}

Ads::Ads(std::shared_ptr<IAnalytics> analyticsService, std::shared_ptr<Database::IDatabase> database,
         std::shared_ptr<IAudioControlSystem> audioControlSystem, std::shared_ptr<Firebase::IRemoteConfig> remoteConfig,
         std::shared_ptr<ILogger> loggerService, bool enabledCMPuserConsent, bool receivedGDPRConsent,
         std::shared_ptr<platform::IAdSdk> sdk, const BuildConfig& buildConfig, const std::string& sdkKey)
    : analyticsService(std::move(analyticsService)),
      database(std::move(database)),
      audioControlSystem(std::move(audioControlSystem)),
      remoteConfig(std::move(remoteConfig)),
      sdk(std::move(sdk)),
      enabledCMPuserConsent(enabledCMPuserConsent),
      receivedGDPRConsent(receivedGDPRConsent) {
  // A quit during an ad left the game paused: resume it. A stored 0 needs nothing, since every
  // ad ends by resuming.
  if (this->audioControlSystem && engine::PlayerPrefs::GetInt(AdTypeMediator::kPreviousBgmStateKey, -1) == 1)
    this->audioControlSystem->TurnMusicOn();
  logger = std::move(loggerService);
  // A throw in this constructor skips the destructor and so Dispose, which leaves the flag of the
  // live instance as it is.
  if (isInitialized) throw std::logic_error("Ads was already initialized");
  // `this->` matters here: the parameter of the same name has already been moved from.
  this->sdk->SetCreativeDebuggerEnabled(buildConfig.Environment == BuildEnvironment::Dev);
  // Subscribed before InitializeSdk, so a start reported during that call isn't missed.
  started = this->sdk->Started().Add([this](const platform::AdSdkConfiguration& c) { OnSdkStarted(c); });
  interstitialUnitId = buildConfig.MaxInterstitialUnitIdAndroid;
  rewardedUnitId = buildConfig.MaxRewardedUnitIdAndroid;
  // Both ids are checked before the SDK is initialized, so a missing one throws before any ad work
  // begins.
  if (interstitialUnitId.empty()) throw std::runtime_error("MaxMediator InterstitialUnitId missing in Build Config.");
  if (rewardedUnitId.empty()) throw std::runtime_error("MaxMediator RewardedUnitId missing in Build Config.");
  this->sdk->SetSdkKey(sdkKey);
  this->sdk->InitializeSdk();
}

Ads::~Ads() { Dispose(); }

void Ads::OnSdkStarted(const platform::AdSdkConfiguration& configuration) {
  // The interstitial mediator is created last, so its presence marks a finished start, and a
  // repeated event changes nothing.
  if (disposed || interstitialMediatorInstance) return;
  // With enabledCMPuserConsent set, no flag is touched here. Otherwise consent is granted where
  // none is required, and elsewhere the player's answer decides: a refusal gives consent false and
  // do-not-sell true.
  if (!enabledCMPuserConsent) {
    if (!configuration.consentApplies) {
      sdk->SetHasUserConsent(true);
      sdk->SetDoNotSell(false);
    } else {
      sdk->SetHasUserConsent(receivedGDPRConsent);
      sdk->SetDoNotSell(!receivedGDPRConsent);
    }
    sdk->SetIsAgeRestrictedUser(false);
  }
  rewardedMediatorInstance =
      std::make_shared<RewardedMediator>(analyticsService, database, audioControlSystem, sdk, logger, rewardedUnitId);
  rewardedMediatorInstance->Start();
  interstitialMediatorInstance = std::make_shared<InterstitialMediator>(analyticsService, database, audioControlSystem,
                                                                        sdk, logger, interstitialUnitId);
  interstitialMediatorInstance->Start();
  interstitialMediatorInstance->SetCooldownTime(ReadAvailability(*remoteConfig).InterstitialCooldown);
  // Raised last, because waiters go straight on to use the mediators.
  isInitialized = true;
  logger->Log(kTag, "Ads initialized");
}

engine::Task<void> Ads::WaitForInitialization() {
  while (!isInitialized) co_await engine::Delay(kInitializationPollSeconds, engine::TimeKind::Scaled);
}

void Ads::SetUserConsent(bool consent) {
  if (enabledCMPuserConsent) return;
  // Kept as well as applied, so an SDK that starts later already gets this answer in OnSdkStarted.
  receivedGDPRConsent = consent;
  engine::Spawn(ApplyConsent(sdk, alive, consent), "Applying the ad consent");
}

// Static, with its own shared pointers, so it can go on waiting after the Ads object is gone.
engine::Task<void> Ads::ApplyConsent(std::shared_ptr<platform::IAdSdk> sdk, std::shared_ptr<bool> alive,
                                     bool consent) {
  while (!isInitialized) {
    // Without this check, a wait whose instance was disposed before the start could poll forever.
    if (!*alive) co_return;
    co_await engine::Delay(kInitializationPollSeconds, engine::TimeKind::Scaled);
  }
  // Checked again because the instance may have been disposed during the last delay, or the flag
  // raised by another one.
  if (!*alive) co_return;
  sdk->SetHasUserConsent(consent);
  sdk->SetDoNotSell(!consent);
}

void Ads::LogEarlyAccessOnce() {
  // Buttons poll every frame: one line per run says it.
  if (earlyAccessLogged) return;
  earlyAccessLogged = true;
  logger->LogError(kTag, kInitializationError);
}

bool Ads::HasInterstitialAvailable() {
  if (!interstitialMediatorInstance || disposed) {
    LogEarlyAccessOnce();
    return false;
  }
  // An exception from the mediator becomes a logged "not available", so code that polls this needs
  // no handler.
  try {
    return interstitialMediatorInstance->IsReady();
  } catch (const std::exception& e) {
    logger->LogError(kTag, std::string("Interstitial availability failed: ") + e.what());
    return false;
  }
}

bool Ads::HasRewardedAvailable() {
  if (!rewardedMediatorInstance || disposed) {
    LogEarlyAccessOnce();
    return false;
  }
  try {
    return rewardedMediatorInstance->IsReady();
  } catch (const std::exception& e) {
    logger->LogError(kTag, std::string("Rewarded availability failed: ") + e.what());
    return false;
  }
}

// May be called before initialization: the request waits and loads once the mediators exist.
void Ads::LoadRewardedAd() { engine::Spawn(LoadWhenInitialized(this, alive), "Loading a rewarded ad"); }

engine::Task<void> Ads::LoadWhenInitialized(Ads* self, std::shared_ptr<bool> alive) {
  co_await WaitForInitialization();
  // `alive` goes false in Dispose, which the destructor calls: `self` is only read while it is there.
  if (*alive && self->rewardedMediatorInstance) self->rewardedMediatorInstance->LoadRewarded();
}

bool Ads::ShowInterstitial(const std::string& placementId, std::function<void()> interstitialCallBack,
                           bool bypassImpressionCheck) {
  if (!interstitialMediatorInstance || disposed) {
    logger->LogError(kTag, std::string("Exception upon calling to show INTERSTITIAL ad: ") + kInitializationError);
    // The callback runs even though no ad is shown, so a caller that continues its flow there
    // doesn't get stuck.
    if (interstitialCallBack) interstitialCallBack();
    return false;
  }
  return interstitialMediatorInstance->Show(placementId, std::move(interstitialCallBack), bypassImpressionCheck);
}

void Ads::ShowRewarded(const std::string& placementId, std::function<void(bool)> rewardedCallback) {
  // Held weakly, so a reward callback still pending doesn't keep the interstitial mediator alive.
  // The callback captures no `this` for the same kind of reason.
  std::weak_ptr<InterstitialMediator> interstitial = interstitialMediatorInstance;
  auto combined = [callback = std::move(rewardedCallback), interstitial, remote = remoteConfig](bool rewarded) {
    if (callback) callback(rewarded);
    if (!rewarded) return;
    // A watched rewarded ad also delays interstitials: with the default 180, a wait with 60
    // seconds left grows to 180, while a longer one stays.
    if (auto mediator = interstitial.lock())
      mediator->UpdateNextImpressionTime(ReadAvailability(*remote).InterstitialCooldownAfterRewardedWatched);
  };
  if (!rewardedMediatorInstance || disposed) {
    logger->LogError(kTag, std::string("Exception upon calling to show REWARDED ad: ") + kInitializationError);
    // Unlike ShowInterstitial this also throws, after the callback has been told false, so callers
    // must expect both.
    combined(false);
    throw std::logic_error(kInitializationError);
  }
  rewardedMediatorInstance->Show(placementId, std::move(combined));
}

void Ads::Dispose() {
  // Makes a second call harmless, since the destructor calls Dispose again after an explicit one.
  if (disposed) return;
  disposed = true;
  *alive = false;
  // The handler captures `this`, so the subscription is dropped before the mediators are disposed.
  started = {};
  if (rewardedMediatorInstance) rewardedMediatorInstance->Dispose();
  if (interstitialMediatorInstance) interstitialMediatorInstance->Dispose();
  // Only an instance that finished its start lowers the flag; one disposed earlier leaves it to
  // its owner. The mediator pointers stay set, which is why the other methods also test
  // `disposed`.
  if (interstitialMediatorInstance) isInitialized = false;
}

// Resets the static state only; an existing instance and its mediators are not disposed.
void Ads::ResetForTests() {
  isInitialized = false;
  earlyAccessLogged = false;
  logger.reset();
}

}  // namespace KorvixGames::MaxMediator
