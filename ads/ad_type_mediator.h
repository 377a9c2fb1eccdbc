#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ads/ad_revenue_info.h"
#include "audio/i_audio_control_system.h"
#include "engine/task.h"
#include "foundation/i_analytics.h"
#include "platform/ads/ad_sdk.h"
#include "storage/i_database.h"

namespace KorvixGames::MaxMediator {

// What the two ad-type mediators share: impression counting, load timing, the ad events and the
// cooldown between impressions. Made and used on the main thread; held by shared_ptr so that an
// impression still being counted keeps its counters alive.
class AdTypeMediator : public std::enable_shared_from_this<AdTypeMediator> {
 public:
  AdTypeMediator(std::shared_ptr<IAnalytics> analyticsService, std::shared_ptr<Database::IDatabase> database,
                 std::string adType);
  virtual ~AdTypeMediator() = default;
  AdTypeMediator(const AdTypeMediator&) = delete;
  AdTypeMediator& operator=(const AdTypeMediator&) = delete;

  const std::string& AdType() const { return adType; }

  // Load timing, in milliseconds since 1970-01-01 UTC.
  void LoadAd();
  void OnLoadedAd();
  void OnFailedLoadedAd();
  double GetAdLoadTime() const { return endedLoadTime - initialLoadTime; }
  void LogCacheCompleted();
  void LogCacheFailed();

  // Pushes the cooldown, counts the impression and sends its event once the stored total is
  // known; returns at once. The stored total is read once per run and then kept here, each
  // impression writing its own total, so two impressions close together never share one.
  void LogImpression(const std::string& placementId, const std::string& adUnitId);
  void LogLostImpression(const std::string& placementId);
  void LogImpressionClicked(const std::string& adUnitId);
  void LogImpressionCompleted(const std::string& adUnitId);
  void LogImpressionDismissed(const std::string& adUnitId);
  void LogPaidEvent(const AdRevenueInfo& adInfo);

  // The stored total of this type (0 when none); the kept one once it was read.
  engine::Task<int> GetKXAdsTotalImpressions();
  engine::Task<void> IncrementImpressionsTotal();
  int GetTotalImpressionsBySession();
  int GetTotalImpressionsBySessionAndPlacementId(const std::string& placementId);

  // Cooldowns in scaled game seconds since the application started.
  void UpdateNextImpressionTime(float cooldown);
  float GetTimeUntilNextImpressionAvailable() const;
  void SetCooldownTime(float time) { cooldownTime = time; }
  float CooldownTime() const { return cooldownTime; }

 // Sounds while an ad is on screen: the pause stores "PreviousBgmState" (1 when music was on)
  // and pauses everything; the restore resumes everything, whatever the stored state, so that
  // effects never stay paused after an ad.
  void SetAudioService(std::shared_ptr<IAudioControlSystem> audio) { audioService = std::move(audio); }
  void PauseSounds();
  void RestoreSounds();

  static constexpr const char* kPreviousBgmStateKey = "PreviousBgmState";
  static constexpr int kMaxBackOffExponent = 6;
  // 2 to the power of min(attempt, 6) seconds.
  static double BackOffSeconds(int retryAttempt);

 protected:
  // Runs ReloadAfterBackOff after `seconds` of scaled game time, on the SDK's host, unless this
  // mediator has been disposed or freed by then.
  void ScheduleReload(platform::IAdSdk& sdk, double seconds);
  virtual void ReloadAfterBackOff() {}

  std::shared_ptr<IAnalytics> analyticsService;
  std::shared_ptr<Database::IDatabase> database;
  std::string adType;
  std::shared_ptr<IAudioControlSystem> audioService;
  bool disposed = false;

 private:
  static engine::Task<void> Reload(std::weak_ptr<AdTypeMediator> mediator, double seconds, std::stop_token token);
  static engine::Task<void> CountImpression(std::shared_ptr<AdTypeMediator> self, std::string placementId);
  static double NowMilliseconds();
  engine::Task<int> ReadStoredTotal();

  int impressionsThisSessionTotal = 0;
  std::map<std::string, int> impressionsSessionByScreen;
  double initialLoadTime = 0;
  double endedLoadTime = 0;
  float nextImpressionTime = 0;
  float cooldownTime = 0;
  std::optional<int> totalImpressions;
};

}  // namespace KorvixGames::MaxMediator
