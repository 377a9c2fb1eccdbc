/*
 * Runs power rain as a cycle: charging gathers energy from seconds and swipes, a full charge makes
 * the rain ready, MakeRain starts it, and its end starts charging again. A real world clock
 * decides whether it is raining, while one-second timer entries drive the countdown and the
 * charge. CheckPowerRainTimers picks the cycle up from that clock and restarts the matching timer.
 * Each change of state is saved to the preferences, and listeners follow through the events.
 */
#include "features/power_rain_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "ads/i_ads_service.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/utc_clock.h"
#include "features/power_rain_config_provider.h"
#include "foundation/game_services.h"
#include "foundation/i_timer_system.h"

namespace Plumvale2::PowerRain {
namespace {

PowerRainState StoredState() {
  const int stored = engine::PlayerPrefs::GetInt(PowerRainController::powerRainStateKey,
                                                 static_cast<int>(PowerRainState::Cooldown));
  // The range check relies on Raining being the lowest value of the enum and Ready the highest; a
  // new state outside them would be rejected here.
  if (stored >= static_cast<int>(PowerRainState::Raining) && stored <= static_cast<int>(PowerRainState::Ready))
    return static_cast<PowerRainState>(stored);
  engine::Log::Warning("PowerRainController: unknown stored state " + std::to_string(stored) +
                       ", starting in Cooldown.");
  return PowerRainState::Cooldown;
}

}  // namespace

PowerRainController::PowerRainController() {
  // startingState keeps what the last session stored, for StopBonusTimer to consult after
  // currentState has moved on.
  currentState = startingState = StoredState();

  const PowerRainConfig config = PowerRainConfigProvider::GetConfig();
  bonusTime = config.BonusTime;
  energyAmountToEnable = config.EnergyAmountToEnable;
  energyGeneratedPerSec = config.EnergyGeneratedPerSec;
  energyGeneratedPerClick = config.EnergyGeneratedPerClick;

  // This object is passed on before timerSystem and adsService are set, so the multiplier
  // controller's constructor must not call anything that needs them.
  multiplierController = std::make_unique<PowerRainMultiplierController>(*this);

  timerSystem = ServiceLocator::GameServices::RequireShared<Timer::ITimerSystem>();
  adsService = ServiceLocator::GameServices::GetService<Ads::IAdsService>();
  if (!adsService)
    engine::Log::Warning("PowerRainController: no IAdsService is registered; interstitial blocks are skipped.");
}

PowerRainController::~PowerRainController() {
  // The timer callbacks capture this, so the entries have to leave the timer system before the
  // object is gone.
  RemoveOwnEntry(bonusClockId, bonusEntry);
  RemoveOwnEntry(cooldownClockId, cooldownEntry);
}

void PowerRainController::RemoveOwnEntry(const char* id, const std::shared_ptr<Timer::TimerEntry>& entry) noexcept {
  if (!entry) return;
  // Called from the destructor, where an escaping exception would end the program, so errors are
  // logged instead.
  try {
    // Another controller may have taken the id since.
    if (timerSystem->GetTimerEntry(id) == entry) timerSystem->RemoveTimerEntry(id);
  } catch (const std::exception& e) {
    engine::Log::Exception(e);
  }
}

void PowerRainController::SetState(PowerRainState state) {
  if (state != currentState) engine::PlayerPrefs::SetInt(powerRainStateKey, static_cast<int>(state));
  currentState = state;
}

// Works the state out afresh instead of returning the stored one: a bonus clock means Raining,
// otherwise charging means Cooldown, and neither means Ready. It also saves the result, so it is
// not a plain getter.
PowerRainState PowerRainController::GetPowerRainState() {
  PowerRainState state = PowerRainState::Ready;
  if (timerSystem->GetRealWorldClock(bonusClockId))
    state = PowerRainState::Raining;
  else if (isCharging)
    state = PowerRainState::Cooldown;
  SetState(state);
  return state;
}

float PowerRainController::RemainingRainTime() const {
  const auto clock = timerSystem->GetRealWorldClock(bonusClockId);
  if (!clock) return 0;
  // Rounds to whole seconds: 12.4 becomes 12, and 0.4 becomes 0, so a rain with less than half a
  // second left counts as over.
  const float seconds = std::nearbyint(static_cast<float>(clock->RemainingTime().TotalSeconds()));
  // Written as a negation so that NaN also gives 0.
  if (!(seconds > 0)) return 0;
  const float length = static_cast<float>(std::max(0.0, clock->CycleTime().TotalSeconds()));
  return std::min(seconds, length);
}

void PowerRainController::CheckClocksState() {
  if (RemainingRainTime() <= 0) {
    SetState(PowerRainState::Cooldown);
    StopBonusTimer();
  }
  // Cleared last, because StopBonusTimer above reads it to decide whether the videos are kept.
  isFirstStateSetting = false;
}

void PowerRainController::CheckPowerRainTimers() {
  switch (GetPowerRainState()) {
    case PowerRainState::Ready:
      return;
    case PowerRainState::Cooldown:
      StartCooldownTimer();
      CooldownTimerStarted.Invoke();
      return;
    case PowerRainState::Raining:
      // A rain that ran out while the application was away ends now, not after one more
      // second of rain counted from nothing.
      if (RemainingRainTime() <= 0) {
        BonusClockEnded();
        return;
      }
      StartBonusTimer(bonusTime);
      BonusTimerStarted.Invoke(BonusMultiplier);
      return;
  }
}

void PowerRainController::MakeRain() {
  const PowerRainState state = GetPowerRainState();
  if (state != PowerRainState::Ready) {
    engine::Log::Warning("PowerRainController: MakeRain ignored, the rain is not ready (state " +
                         std::to_string(static_cast<int>(state)) + ").");
    return;
  }
  // The clock must exist before StartBonusTimer, which takes the remaining time from it.
  timerSystem->CreateRealWorldClock(bonusClockId, bonusTime);
  StartBonusTimer(bonusTime);
  BonusTimerStarted.Invoke(BonusMultiplier);
}

void PowerRainController::StartBonusTimer(int totalTime) {
  remainingTime = RemainingRainTime();
  AddInterstitialBlock(powerRainActiveBlock);
  SetState(PowerRainState::Raining);
  // Each start takes a new run number and gives it to its callback. A late call from an earlier
  // entry carries an old number and is ignored.
  const std::uint64_t run = ++bonusRun;
  timerSystem->AddTimerEntry(bonusClockId, 1, [this, run, totalTime] { OnBonusSecond(run, totalTime); }, 1);
  bonusEntry = timerSystem->GetTimerEntry(bonusClockId);
}

void PowerRainController::OnBonusSecond(std::uint64_t run, int totalTime) {
  if (run != bonusRun) return;
  // Counts down in memory without asking the clock again. From 30, the thirtieth call reports 0 to
  // the listeners and then ends the rain.
  remainingTime = std::max(0.0f, remainingTime - 1);
  BonusTimerUpdated.Invoke(remainingTime, static_cast<float>(totalTime));
  if (remainingTime <= 0) BonusClockEnded();
}

void PowerRainController::BonusClockEnded() {
  StopBonusTimer();
  StartCooldownTimer();
  CooldownTimerStarted.Invoke();
}

void PowerRainController::StopBonusTimer() {
  // Lifted only after a rain without videos; after a stronger one it stays until a plain rain
  // ends.
  if (BonusMultiplier <= 2) RemoveInterstitialBlock(powerRainActiveBlock);
  // The start-up check keeps the videos unless a rain was running at the last close.
  const bool keepVideos = isFirstStateSetting && startingState != PowerRainState::Raining;
  if (!keepVideos) multiplierController->ResetVideos();
  // Makes any callback of the ended rain stale, even one that still arrives after its entry is
  // removed.
  ++bonusRun;
  timerSystem->RemoveTimerEntry(bonusClockId);
  bonusEntry.reset();
  // GetPowerRainState reports Raining for as long as this clock exists.
  timerSystem->StopRealWorldClock(bonusClockId);
  BonusTimerEnded.Invoke(BonusMultiplier);
}

void PowerRainController::StartCooldownTimer() {
  SetState(PowerRainState::Cooldown);
  // Without this flag GetPowerRainState would report Ready as soon as the bonus clock is gone.
  isCharging = true;
  const std::uint64_t run = ++cooldownRun;
  timerSystem->AddTimerEntry(cooldownClockId, 1, [this, run] { OnCooldownSecond(run); }, 1);
  cooldownEntry = timerSystem->GetTimerEntry(cooldownClockId);
}

void PowerRainController::OnCooldownSecond(std::uint64_t run) {
  if (run != cooldownRun) return;
  AddEnergy(energyGeneratedPerSec);
}

void PowerRainController::UpdatePowerRainCharge() {
  // Swipes during a rain or when it is ready add nothing.
  if (GetPowerRainState() != PowerRainState::Cooldown) return;
  AddEnergy(energyGeneratedPerClick);
}

void PowerRainController::AddEnergy(float amount) {
  // With the defaults of 1.5 a second and 2000 to reach, 1333 seconds give 1999.5 and the next
  // gives 2001. Listeners see that value before the charge ends; the surplus is dropped.
  currentEnergy += amount;
  CooldownTimerUpdated.Invoke(currentEnergy, energyAmountToEnable);
  if (currentEnergy >= energyAmountToEnable) {
    // Cleared before the stop, so that a listener of CooldownTimerEnded asking for the state gets
    // Ready and can start the rain.
    isCharging = false;
    StopCooldownTimer();
  }
}

void PowerRainController::StopCooldownTimer() {
  RemoveInterstitialBlock(improvedMultiplierBlock);
  ++cooldownRun;
  timerSystem->RemoveTimerEntry(cooldownClockId);
  cooldownEntry.reset();
  currentEnergy = 0;
  SetState(PowerRainState::Ready);
  CooldownTimerEnded.Invoke();
}

engine::DateTime PowerRainController::GetPowerRainEndTime() const {
  if (const auto clock = timerSystem->GetRealWorldClock(bonusClockId)) return clock->EndTime();
  // With no rain running the end is now, which leaves a caller no time to count down.
  return engine::UtcClock::Now();
}

void PowerRainController::AddInterstitialBlock(const std::string& key) {
  if (adsService) adsService->AddInterstitialBlock(key);
}

void PowerRainController::RemoveInterstitialBlock(const std::string& key) {
  if (adsService) adsService->RemoveInterstitialBlock(key);
}

}  // namespace Plumvale2::PowerRain
