/*
 * Runs one rewarded ad unit on top of the SDK and tells each caller whether the reward was earned.
 * Show stores the callback and starts the video; SDK events then decide the answer, with a reward
 * giving true and a display failure giving false. A video hidden without a reward gets a short
 * grace wait before false. Answer empties the stored callback as it calls it, so whichever path
 * comes first wins and the others do nothing. The show number keeps a late grace wait away from a
 * newer show.
 */
#include "ads/rewarded_mediator.h"

#include <exception>
#include <utility>

#include "engine/awaitables.h"

namespace KorvixGames::MaxMediator {

namespace {
constexpr const char* kTag = "Ads";
}  // namespace

RewardedMediator::RewardedMediator(std::shared_ptr<IAnalytics> analytics, std::shared_ptr<Database::IDatabase> database,
                                   std::shared_ptr<IAudioControlSystem> audio, std::shared_ptr<platform::IAdSdk> sdk,
                                   std::shared_ptr<ILogger> logger, std::string rewardedAdUnitId)
    : AdTypeMediator(std::move(analytics), std::move(database), "incentivizedInterstitial"),
      sdk(std::move(sdk)),
      logger(std::move(logger)),
      rewardedAdUnitId(std::move(rewardedAdUnitId)) {
  SetAudioService(std::move(audio));
}

void RewardedMediator::Start() {
  auto& events = sdk->Events(platform::AdKind::Rewarded);
  // Handlers are in place before the first load, so an early result is not lost. Each one compares
  // the unit id, which keeps events of other rewarded units out.
  subscriptions.emplace_back(events.Loaded.Add([this](const std::string& unit) { OnLoaded(unit); }));
  subscriptions.emplace_back(events.LoadFailed.Add(
      [this](const std::string& unit, const platform::AdSdkError& error) { OnLoadFailed(unit, error); }));
  subscriptions.emplace_back(events.Displayed.Add([this](const std::string& unit, const platform::AdSdkInfo&) {
    if (unit == rewardedAdUnitId) logger->Log(kTag, "Rewarded ad displayed");
  }));
  subscriptions.emplace_back(events.DisplayFailed.Add(
      [this](const std::string& unit, const platform::AdSdkError& error, const platform::AdSdkInfo& info) {
        OnDisplayFailed(unit, error, info);
      }));
  subscriptions.emplace_back(events.Clicked.Add([this](const std::string& unit, const platform::AdSdkInfo&) {
    if (unit != rewardedAdUnitId) return;
    LogImpressionClicked(unit);
    logger->Log(kTag, "Rewarded ad clicked at " + Placement());
  }));
  subscriptions.emplace_back(events.ReceivedReward.Add(
      [this](const std::string& unit, const platform::AdSdkInfo&) { OnReceivedReward(unit); }));
  subscriptions.emplace_back(
      events.Hidden.Add([this](const std::string& unit, const platform::AdSdkInfo&) { OnHidden(unit); }));
  subscriptions.emplace_back(events.RevenuePaid.Add(
      [this](const std::string& unit, const platform::AdSdkInfo& info) { OnRevenuePaid(unit, info); }));
  LoadRewarded();
}

void RewardedMediator::Dispose() {
  if (disposed) return;
  disposed = true;
  subscriptions.clear();
  // A stored callback means a caller is still waiting, and with the handlers gone no SDK event
  // could answer it. A grace wait still running later finds the slot empty and does nothing.
  if (rewardedCallback) {
    RestoreSounds();
    Answer(false);
  }
}

bool RewardedMediator::IsReady() const { return sdk->IsReady(platform::AdKind::Rewarded, rewardedAdUnitId); }

void RewardedMediator::LoadRewarded() {
  try {
    LoadAd();
    logger->Log(kTag, "Loading rewarded ad");
    if (!IsReady()) sdk->Load(platform::AdKind::Rewarded, rewardedAdUnitId);
  } catch (const std::exception& e) {
    logger->LogError(kTag, std::string("Rewarded load failed: ") + e.what());
  }
}

void RewardedMediator::Show(const std::string& placement, std::function<void(bool)> callback) {
  if (rewardedCallback) {
    // Joining the show under way would pay one video to both callers.
    logger->LogWarning(kTag, "Rewarded ad requested while one is under way: " + placement);
    if (callback) callback(false);
    return;
  }
  try {
    placementId = placement.empty() ? std::nullopt : std::optional<std::string>(placement);
    // A missing callback is replaced by one that does nothing, because a filled slot is what marks
    // a show as unanswered. Left empty, a second request would not be refused, and Dispose and the
    // error path would skip the sound restore.
    rewardedCallback = callback ? std::move(callback) : [](bool) {};
    // Advanced for accepted requests only, after the refusal above, so a refused request does not
    // cancel the grace wait of the show it ran into.
    ++showNumber;
    PauseSounds();
    logger->Log(kTag, "Rewarded show requested: " + placement);
    if (IsReady()) {
      LogImpression(placement, rewardedAdUnitId);
      sdk->Show(platform::AdKind::Rewarded, rewardedAdUnitId, placement);
      // The callback stays stored here; the SDK events or the grace wait answer it later.
      return;
    }
    LogLostImpression(placement);
    LoadRewarded();
    RestoreSounds();
    Answer(false);
  } catch (const std::exception& e) {
    logger->LogError(kTag, std::string("Rewarded show failed: ") + e.what());
    // The SDK may have raised an event that answered the caller before it threw; the slot is then
    // empty and nothing is left to answer.
    if (rewardedCallback) {
      RestoreSounds();
      Answer(false);
    }
  }
}

void RewardedMediator::Answer(bool rewarded) {
  // The slot is emptied before the call, so a second answer finds nothing, and a callback that
  // asks for another video is not refused by its own show.
  auto callback = std::exchange(rewardedCallback, nullptr);
  if (!callback) return;
  try {
    callback(rewarded);
  } catch (const std::exception& e) {
    logger->LogException(kTag, e);
  }
}

void RewardedMediator::OnLoaded(const std::string& unit) {
  if (unit != rewardedAdUnitId) return;
  OnLoadedAd();
  LogCacheCompleted();
  retryAttempt = 0;
}

void RewardedMediator::OnLoadFailed(const std::string& unit, const platform::AdSdkError& error) {
  if (unit != rewardedAdUnitId) return;
  OnFailedLoadedAd();
  LogCacheFailed();
  ++retryAttempt;
  // The count includes this failure, so the first one after a successful load asks for the
  // back-off of attempt 1.
  const double seconds = BackOffSeconds(retryAttempt);
  logger->Log(kTag, "Rewarded load failed (" + std::to_string(error.code) + " " + error.message + "), retry in " +
                        std::to_string(static_cast<int>(seconds)) + " s");
  ScheduleReload(*sdk, seconds);
}

void RewardedMediator::OnDisplayFailed(const std::string& unit, const platform::AdSdkError& error,
                                       const platform::AdSdkInfo& info) {
  if (unit != rewardedAdUnitId) return;
  Answer(false);
  RestoreSounds();
  LoadRewarded();
  logger->LogError(kTag, "Rewarded display failed: " + std::to_string(error.code) + " " + error.message +
                             " (network " + info.networkName + ", unit " + info.adUnitId + ")");
}

void RewardedMediator::OnReceivedReward(const std::string& unit) {
  if (unit != rewardedAdUnitId) return;
  LogImpressionCompleted(unit);
  // The caller is answered at once, while the video may still be on screen. OnHidden then finds
  // the slot empty and starts no grace wait.
  Answer(true);
  logger->Log(kTag, "Rewarded ad earned its reward at " + Placement());
  LoadRewarded();
}

void RewardedMediator::OnHidden(const std::string& unit) {
  if (unit != rewardedAdUnitId) return;
  logger->Log(kTag, "Rewarded ad hidden at " + Placement());
  LogImpressionDismissed(unit);
  RestoreSounds();
  LoadRewarded();
  if (!rewardedCallback) return;
  // Some networks report the reward just after the ad is hidden: wait a moment before saying no.
  sdk->Host().Start([weak = weak_from_this(), show = showNumber](std::stop_token token) {
    // The lambda is not a coroutine itself: it copies its captures into the parameters of
    // AnswerAfterGrace, so they stay valid during the wait even when the lambda is gone.
    return AnswerAfterGrace(weak, show, token);
  });
}

engine::Task<void> RewardedMediator::AnswerAfterGrace(std::weak_ptr<AdTypeMediator> mediator, int show,
                                                      std::stop_token token) {
  co_await engine::Delay(kRewardGraceSeconds, engine::TimeKind::Unscaled, token);
  // Only a weak pointer is held during the wait, so the wait does not keep the mediator alive; if
  // it is gone by now, nothing happens.
  auto self = std::static_pointer_cast<RewardedMediator>(mediator.lock());
  // Say show 3 was hidden without a reward. If the reward arrived during the wait, the slot is
  // empty and Answer does nothing; if show 4 has begun since, 3 differs from 4 and its callback is
  // left alone; otherwise show 3 gets false.
  if (self && self->showNumber == show) self->Answer(false);
}

void RewardedMediator::OnRevenuePaid(const std::string& unit, const platform::AdSdkInfo& info) {
  if (unit != rewardedAdUnitId) return;
  LogPaidEvent({info.networkName, info.adUnitId, info.revenue, info.placement});
}

}  // namespace KorvixGames::MaxMediator
