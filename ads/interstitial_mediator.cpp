/*
 * Runs one interstitial ad unit on top of the SDK in a cycle: load, show, answer the callers, load
 * again. Start hooks the SDK events and requests the first ad; later loads follow at once when a
 * show ends or is refused, and after a back-off when a load failed. Show queues the caller's
 * callback, then either hands over to the SDK or refuses, and both ways end in RunCallbacks. The
 * showing flag ties these together: while it is set, further requests are turned away.
 */
#include "ads/interstitial_mediator.h"

#include <exception>
#include <utility>

namespace KorvixGames::MaxMediator {

namespace {
constexpr const char* kTag = "Ads";
// A remaining wait below this counts as over: 0.005 lets the ad show, 0.02 does not.
constexpr float kCooldownTolerance = 0.01f;

AdRevenueInfo ToRevenue(const platform::AdSdkInfo& info) {
  return {info.networkName, info.adUnitId, info.revenue, info.placement};
}
}  // namespace

InterstitialMediator::InterstitialMediator(std::shared_ptr<IAnalytics> analytics,
                                           std::shared_ptr<Database::IDatabase> database,
                                           std::shared_ptr<IAudioControlSystem> audio,
                                           std::shared_ptr<platform::IAdSdk> sdk, std::shared_ptr<ILogger> logger,
                                           std::string interstitialAdUnitId)
    : AdTypeMediator(std::move(analytics), std::move(database), "interstitial"),
      sdk(std::move(sdk)),
      logger(std::move(logger)),
      interstitialAdUnitId(std::move(interstitialAdUnitId)) {
  SetAudioService(std::move(audio));
}

void InterstitialMediator::Start() {
  auto& events = sdk->Events(platform::AdKind::Interstitial);
  // Subscribing comes before the first load, so a result raised during the load call is not
  // missed. The handlers hold a bare this, which is why the subscriptions live in this object and
  // are cleared by Dispose.
  subscriptions.emplace_back(events.Loaded.Add([this](const std::string& unit) { OnLoaded(unit); }));
  subscriptions.emplace_back(events.LoadFailed.Add(
      [this](const std::string& unit, const platform::AdSdkError& error) { OnLoadFailed(unit, error); }));
  subscriptions.emplace_back(events.DisplayFailed.Add(
      [this](const std::string& unit, const platform::AdSdkError& error, const platform::AdSdkInfo& info) {
        OnDisplayFailed(unit, error, info);
      }));
  subscriptions.emplace_back(
      events.Hidden.Add([this](const std::string& unit, const platform::AdSdkInfo&) { OnHidden(unit); }));
  subscriptions.emplace_back(events.RevenuePaid.Add(
      [this](const std::string& unit, const platform::AdSdkInfo& info) { OnRevenuePaid(unit, info); }));
  LoadInterstitial();
}

void InterstitialMediator::Dispose() {
  if (disposed) return;
  disposed = true;
  subscriptions.clear();
  // The flag alone is enough reason to finish: a show requested without a callback has still
  // paused the sounds.
  if (showing || !interstitialCallback.empty()) RunCallbacks();
}

bool InterstitialMediator::IsReady() const { return sdk->IsReady(platform::AdKind::Interstitial, interstitialAdUnitId); }

void InterstitialMediator::LoadInterstitial() {
  try {
    LoadAd();
    logger->Log(kTag, "Loading interstitial ad");
    // An ad that is already loaded is kept and not requested again.
    if (!IsReady()) sdk->Load(platform::AdKind::Interstitial, interstitialAdUnitId);
  } catch (const std::exception& e) {
    logger->LogError(kTag, std::string("Interstitial load failed: ") + e.what());
  }
}

bool InterstitialMediator::Show(const std::string& placementId, std::function<void()> callback,
                                bool bypassImpressionCheck) {
  if (showing) {
    // Another interstitial is on screen: this request is refused alone, the other's callbacks wait.
    logger->LogWarning(kTag, "Interstitial requested while one is on screen: " + placementId);
    LogLostImpression(placementId);
    if (callback) callback();
    return false;
  }
  // Queued before the try block, so a refusal or an exception below still answers this caller
  // through RunCallbacks.
  if (callback) interstitialCallback.push_back(std::move(callback));
  try {
    PauseSounds();
    logger->Log(kTag, "Interstitial show requested: " + placementId);
    // The bypass lifts the cooldown only; an ad that is not ready is refused either way.
    if (IsReady() && (GetTimeUntilNextImpressionAvailable() < kCooldownTolerance || bypassImpressionCheck)) {
      LogImpression(placementId, interstitialAdUnitId);
      // Set before the SDK call because a display failure raised inside that call reaches
      // OnDisplayFailed, which clears the flag. Returning the flag then reports false instead of a
      // show that never happened.
      showing = true;
      sdk->Show(platform::AdKind::Interstitial, interstitialAdUnitId, placementId);
      return showing;
    }
    LogLostImpression(placementId);
    LoadInterstitial();
    RunCallbacks();
    return false;
  } catch (const std::exception& e) {
    logger->LogError(kTag, std::string("Interstitial show failed: ") + e.what());
    RunCallbacks();
    return false;
  }
}

void InterstitialMediator::RunCallbacks() {
  showing = false;
  // The flag is cleared and the list taken before any callback runs, so a callback may call Show
  // again: its request is not refused as a second one, and its own callback lands in a fresh list.
  auto callbacks = std::exchange(interstitialCallback, {});
  RestoreSounds();
  for (auto& callback : callbacks) {
    // Caught one by one, so a callback that throws does not keep the later ones from running.
    try {
      callback();
    } catch (const std::exception& e) {
      logger->LogException(kTag, e);
    }
  }
}

void InterstitialMediator::OnLoaded(const std::string& unit) {
  if (unit != interstitialAdUnitId) return;
  OnLoadedAd();
  LogCacheCompleted();
  // The next failure counts as attempt 1 again, so its back-off does not build on failures before
  // this load.
  retryAttempt = 0;
  logger->Log(kTag, "Interstitial ad ready");
}

void InterstitialMediator::OnLoadFailed(const std::string& unit, const platform::AdSdkError& error) {
  if (unit != interstitialAdUnitId) return;
  OnFailedLoadedAd();
  LogCacheFailed();
  ++retryAttempt;
  const double seconds = BackOffSeconds(retryAttempt);
  logger->Log(kTag, "Interstitial load failed (" + std::to_string(error.code) + " " + error.message + "), retry in " +
                        std::to_string(static_cast<int>(seconds)) + " s");
  ScheduleReload(*sdk, seconds);
}

void InterstitialMediator::OnDisplayFailed(const std::string& unit, const platform::AdSdkError& error,
                                           const platform::AdSdkInfo& info) {
  if (unit != interstitialAdUnitId) return;
  logger->LogError(kTag, "Interstitial display failed: " + std::to_string(error.code) + " " + error.message +
                             " (network " + info.networkName + ", unit " + info.adUnitId + ")");
  RunCallbacks();
  LoadInterstitial();
}

void InterstitialMediator::OnHidden(const std::string& unit) {
  if (unit != interstitialAdUnitId) return;
  logger->Log(kTag, "Interstitial hidden");
  RunCallbacks();
  LoadInterstitial();
}

void InterstitialMediator::OnRevenuePaid(const std::string& unit, const platform::AdSdkInfo& info) {
  if (unit != interstitialAdUnitId) return;
  LogPaidEvent(ToRevenue(info));
}

}  // namespace KorvixGames::MaxMediator
