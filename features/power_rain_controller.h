#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/date_time.h"
#include "engine/owned_event.h"
#include "features/power_rain_multiplier_controller.h"
#include "features/power_rain_state.h"

namespace Plumvale2::Ads {
class IAdsService;
}
namespace Plumvale2::Timer {
class ITimerSystem;
class TimerEntry;
}  // namespace Plumvale2::Timer

namespace Plumvale2::PowerRain {

// The power-rain state machine. Charging (Cooldown) gathers energy every second on a timer
// entry and with every swipe that collected money; full energy makes the rain Ready; MakeRain
// starts a rain of BonusTime seconds on a wall-clock clock, so a rain outlives an application
// close, counted down by a second timer entry; its end starts charging again from zero. The
// energy is not stored: every launch outside a running rain charges from zero. Interstitial
// ads are blocked during a rain and after a rewarded video raised its multiplier.
//
// Needs ITimerSystem (initialised) in the service locator at construction, and IAdsService for
// the blocks (without it the blocks are skipped). Main thread only; the timer entries call
// back into this object, so it removes them when it is destroyed.
class PowerRainController {
 public:
  static constexpr const char* cooldownClockId = "power_rain_cooldown_clock_id";
  static constexpr const char* bonusClockId = "power_rain_bonus_clock_id";
  static constexpr const char* powerRainStateKey = "PowerRainState";
  static constexpr const char* powerRainActiveBlock = "PowerRainActive";
  static constexpr const char* improvedMultiplierBlock = "ImprovedPowerRainMultiplier";

  // Reads the stored state and videos and "Configs/PowerRainConfig" (std::runtime_error when it
  // is missing); std::logic_error without a timer system.
  PowerRainController();
  ~PowerRainController();
  PowerRainController(const PowerRainController&) = delete;
  PowerRainController& operator=(const PowerRainController&) = delete;

  // (energy, energy needed) after every gain while charging.
  engine::OwnedEvent<PowerRainController, float, float> CooldownTimerUpdated;
  // (remaining seconds, rain length) every second of a rain; remaining is never negative.
  engine::OwnedEvent<PowerRainController, float, float> BonusTimerUpdated;
  engine::OwnedEvent<PowerRainController> CooldownTimerEnded;
  // The multiplier after the videos were reset.
  engine::OwnedEvent<PowerRainController, int> BonusTimerEnded;
  engine::OwnedEvent<PowerRainController> CooldownTimerStarted;
  engine::OwnedEvent<PowerRainController, int> BonusTimerStarted;

  // The current rain multiplier: 2, 4, 8 or 16; written by the multiplier controller.
  int BonusMultiplier = 2;

  // Raining while the rain's clock exists, else Cooldown while charging, else Ready; also taken
  // as the current state.
  PowerRainState GetPowerRainState();
  PowerRainState CurrentState() const { return currentState; }

  // The start-up check, once, after the tree is loaded: a rain that is over (also one that
  // ended while the game was closed) is stopped, raising BonusTimerEnded; a running one is left
  // for CheckPowerRainTimers to resume.
  void CheckClocksState();
  // (Re)starts the timer of the current state and raises its started callback: charging, or a
  // rain resumed from its clock. A rain whose clock has run out ends at once instead.
  void CheckPowerRainTimers();
  // Starts a rain; only while Ready (else logged and ignored).
  void MakeRain();
  // One charging swipe; only while charging.
  void UpdatePowerRainCharge();
  // Starts charging; keeps the energy already gathered.
  void StartCooldownTimer();
  // The end of the running rain, else now (UTC).
  engine::DateTime GetPowerRainEndTime() const;

  // Named with Get: a member named like its type would hide the type inside this class.
  PowerRainMultiplierController& GetPowerRainMultiplierController() { return *multiplierController; }

 private:
  friend class PowerRainMultiplierController;

  void SetState(PowerRainState state);
  // Seconds left on the rain's clock, whole (halves to even), within [0, the rain's length]: 0
  // without a clock, once it has run out, and when the device clock was set forward past it;
  // never more than the rain's length when the device clock was set back.
  float RemainingRainTime() const;
  void StartBonusTimer(int totalTime);
  void OnBonusSecond(std::uint64_t run, int totalTime);
  void BonusClockEnded();
  void StopBonusTimer();
  void OnCooldownSecond(std::uint64_t run);
  void AddEnergy(float amount);
  void StopCooldownTimer();
  void AddInterstitialBlock(const std::string& key);
  void RemoveInterstitialBlock(const std::string& key);
  void RemoveOwnEntry(const char* id, const std::shared_ptr<Timer::TimerEntry>& entry) noexcept;

  std::shared_ptr<Timer::ITimerSystem> timerSystem;
  std::shared_ptr<Ads::IAdsService> adsService;
  std::unique_ptr<PowerRainMultiplierController> multiplierController;

  int bonusTime = 30;
  float energyAmountToEnable = 2000;
  float energyGeneratedPerSec = 1.5f;
  float energyGeneratedPerClick = 1;

  float currentEnergy = 0;
  float remainingTime = 0;
  bool isCharging = true;
  PowerRainState currentState = PowerRainState::Cooldown;
  PowerRainState startingState = PowerRainState::Cooldown;
  bool isFirstStateSetting = true;

  // A run of an entry that was stopped or restarted since it was added does nothing: a long
  // frame may still owe the catch-up runs of an entry that removed itself.
  std::uint64_t bonusRun = 0;
  std::uint64_t cooldownRun = 0;
  std::shared_ptr<Timer::TimerEntry> bonusEntry;
  std::shared_ptr<Timer::TimerEntry> cooldownEntry;
};

}  // namespace Plumvale2::PowerRain
