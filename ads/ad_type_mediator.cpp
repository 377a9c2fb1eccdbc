/*
 * Counts impressions, times loads and keeps the cooldown for one ad type, sending its events
 * through AnalyticsEvents. An impression pushes the cooldown at once; a spawned coroutine then
 * raises the total and both session counters before the event goes out. The total comes from the
 * database on first need and is afterwards raised in memory and written back. A load time needs
 * LoadAd, then one of the two end calls, then the cache event.
 */
#include "ads/ad_type_mediator.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ads/ads_dao.h"
#include "ads/analytics_events.h"
#include "engine/awaitables.h"
#include "engine/date_time.h"
#include "engine/player_prefs.h"
#include "engine/spawn.h"
#include "engine/time.h"
#include "engine/utc_clock.h"

namespace KorvixGames::MaxMediator {

AdTypeMediator::AdTypeMediator(std::shared_ptr<IAnalytics> analyticsService,
                               std::shared_ptr<Database::IDatabase> database, std::string adType)
    : analyticsService(std::move(analyticsService)), database(std::move(database)), adType(std::move(adType)) {}

double AdTypeMediator::NowMilliseconds() {
  const auto ticks = engine::UtcClock::Now().Ticks() - engine::DateTime::UnixEpochTicks;
  // Dividing as doubles keeps fractions of a millisecond, which whole ticks would lose in an
  // integer division.
  return static_cast<double>(ticks) / static_cast<double>(engine::TimeSpan::TicksPerMillisecond);
}

void AdTypeMediator::LoadAd() { initialLoadTime = NowMilliseconds(); }
void AdTypeMediator::OnLoadedAd() { endedLoadTime = NowMilliseconds(); }
void AdTypeMediator::OnFailedLoadedAd() { endedLoadTime = NowMilliseconds(); }

void AdTypeMediator::LogCacheCompleted() {
  AnalyticsEvents::SendCacheCompletedEvent(*analyticsService, adType, true, GetAdLoadTime());
}
void AdTypeMediator::LogCacheFailed() {
  AnalyticsEvents::SendCacheCompletedEvent(*analyticsService, adType, false, GetAdLoadTime());
}

void AdTypeMediator::LogImpression(const std::string& placementId, const std::string&) {
  // Pushed here and not in the coroutine, so that an availability check right after this call
  // already sees the cooldown.
  UpdateNextImpressionTime(cooldownTime);
  engine::Spawn(CountImpression(shared_from_this(), placementId), "Logging the " + adType + " impression");
}

// `placementId` is taken by value because the coroutine can outlive the string that the caller
// passed to LogImpression.
engine::Task<void> AdTypeMediator::CountImpression(std::shared_ptr<AdTypeMediator> self, std::string placementId) {
  co_await self->IncrementImpressionsTotal();
  // Despite their names, both session getters count up when called, so call each exactly once per
  // impression.
  const int session = self->GetTotalImpressionsBySession();
  const int atPlacement = self->GetTotalImpressionsBySessionAndPlacementId(placementId);
  const int total = co_await self->GetKXAdsTotalImpressions();
  AnalyticsEvents::SendImpressionEvent(*self->analyticsService, self->adType, placementId, session, atPlacement, total);
}

engine::Task<int> AdTypeMediator::ReadStoredTotal() {
  const auto rows = co_await AdsDAO::GetData(*database);
  // A negative stored total counts as 0, so the next impression becomes number 1.
  for (const auto& row : rows)
    if (row.AdType == adType) co_return std::max(row.TotalImpressions, 0);
  co_return 0;
}

engine::Task<int> AdTypeMediator::GetKXAdsTotalImpressions() {
  if (totalImpressions) co_return *totalImpressions;
  const int stored = co_await ReadStoredTotal();
  // Another impression may have read and counted meanwhile: its count wins.
  if (!totalImpressions) totalImpressions = stored;
  co_return *totalImpressions;
}

engine::Task<void> AdTypeMediator::IncrementImpressionsTotal() {
  const int total = co_await GetKXAdsTotalImpressions() + 1;
  // The maximum keeps the count from going down if it moved on during the wait. The write is
  // spawned, so the event doesn't wait for storage, and it carries the whole total, not a step of
  // one.
  totalImpressions = std::max(*totalImpressions, total);
  engine::Spawn(database->InsertData(AdsDAO{adType, *totalImpressions}), "Writing the " + adType + " total");
}

int AdTypeMediator::GetTotalImpressionsBySession() { return ++impressionsThisSessionTotal; }

int AdTypeMediator::GetTotalImpressionsBySessionAndPlacementId(const std::string& placementId) {
  // A placement seen for the first time starts from the 0 that the map inserts, so it returns 1.
  return ++impressionsSessionByScreen[placementId];
}

void AdTypeMediator::LogLostImpression(const std::string& placementId) {
  AnalyticsEvents::SendLostImpressionEvent(*analyticsService, adType, placementId);
}
void AdTypeMediator::LogImpressionClicked(const std::string&) {
  AnalyticsEvents::SendImpressionClickedEvent(*analyticsService);
}
void AdTypeMediator::LogImpressionCompleted(const std::string&) {
  AnalyticsEvents::SendImpressionCompletedEvent(*analyticsService, true);
}
void AdTypeMediator::LogImpressionDismissed(const std::string&) {
  AnalyticsEvents::SendImpressionCompletedEvent(*analyticsService, false);
}
void AdTypeMediator::LogPaidEvent(const AdRevenueInfo& adInfo) {
  AnalyticsEvents::SendImpressionSuccessEvent(*analyticsService, adInfo, adType);
}

void AdTypeMediator::UpdateNextImpressionTime(float cooldown) {
  const float now = static_cast<float>(engine::Time::TimeSinceStart());
  // A push can only lengthen the wait: at time 0, a push of 60 followed by one of 10 still ends at
  // 60.
  nextImpressionTime = std::max(nextImpressionTime, now + cooldown);
}

float AdTypeMediator::GetTimeUntilNextImpressionAvailable() const {
  return std::max(nextImpressionTime - static_cast<float>(engine::Time::TimeSinceStart()), 0.0f);
}

void AdTypeMediator::PauseSounds() {
  if (!audioService) return;
  // Read before the music goes off, so the stored value is the state from before the ad. The Ads
  // constructor looks at it on the next start.
  engine::PlayerPrefs::SetInt(kPreviousBgmStateKey, audioService->IsMusicEnabled() ? 1 : 0);
  audioService->TurnMusicOff();
}

void AdTypeMediator::RestoreSounds() {
  if (audioService) audioService->TurnMusicOn();
}

double AdTypeMediator::BackOffSeconds(int retryAttempt) {
  // Attempts 0, 3 and 6 give 1, 8 and 64 seconds. The clamp holds later attempts at 64 and keeps
  // the shift count valid for negative ones.
  return static_cast<double>(1 << std::clamp(retryAttempt, 0, kMaxBackOffExponent));
}

void AdTypeMediator::ScheduleReload(platform::IAdSdk& sdk, double seconds) {
  // Captures a weak pointer, so a pending reload doesn't keep the mediator alive.
  sdk.Host().Start([weak = weak_from_this(), seconds](std::stop_token token) { return Reload(weak, seconds, token); });
}

engine::Task<void> AdTypeMediator::Reload(std::weak_ptr<AdTypeMediator> mediator, double seconds,
                                          std::stop_token token) {
  co_await engine::Delay(seconds, engine::TimeKind::Scaled, token);
  if (auto self = mediator.lock(); self && !self->disposed) self->ReloadAfterBackOff();
}

}  // namespace KorvixGames::MaxMediator
