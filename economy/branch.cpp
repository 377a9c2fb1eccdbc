/*
 * Accrues a branch's money per cycle, both live and for time spent away, and links it to a timer
 * entry, a fruit producer and optional views. Construction counts the offline cycles first; the
 * repeating cycle starts once BindVisualBranch or a speed change calls StartTimer, and Produce
 * then re-arms it each time. StopTimer and StartTimer work as a pair around cycleCompletionCache,
 * which carries the part of the cycle already run across a rebind or a change of timeRate.
 * lastProduce is the matching wall-clock mark: GetClockToStore exports it, and
 * CalculateOfflineProduction reads a stored clock's start back at the next construction.
 */
#include "economy/branch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "economy/i_game_state_on_closing.h"
#include "engine/log.h"
#include "engine/utc_clock.h"
#include "foundation/game_services.h"
#include "foundation/i_timer_system.h"

namespace Plumvale2::Tree {

// Throws std::invalid_argument for a null config, a cycle time of 0 or less, or a null producer.
// No timer entry is added here, so a constructor that throws leaves no action pointing at a dead
// object.
Branch::Branch(std::shared_ptr<const Plumvale2::Tree::BranchConfig> branchConfig, const ::GameEconomy::BranchDRM& row,
               std::vector<int> milestones, std::shared_ptr<IProduceable> fruitsProducer,
               std::vector<std::shared_ptr<IBranchBonusProvider>> multiplierProviders)
    : UpgradableItem(row.UpgradeLevel, row.MilesToneLevel, std::move(milestones)),
      BranchConfig(std::move(branchConfig)),
      fruitsProducer(std::move(fruitsProducer)),
      multiplierProviders(std::move(multiplierProviders)) {
  if (!BranchConfig) throw std::invalid_argument("Branch: the branch config can not be null");
  if (BranchConfig->TimeRate <= 0) throw std::invalid_argument("Branch: " + BranchConfig->Name + " has no cycle time");
  // The parameter of the same name has been moved from, so the check has to go through this->.
  if (!this->fruitsProducer) throw std::invalid_argument("Branch: the fruit producer can not be null");
  // Stands when no stored clock is found; CalculateOfflineProduction overwrites it otherwise.
  lastProduce = engine::UtcClock::Now();

  isActive = row.IsActive;
  // A cycle of 0 would run every frame; the floor is what power rain can have saved.
  timeRate = std::isfinite(row.TimeRate) && row.TimeRate >= kMinimumTimeRate
                 ? row.TimeRate
                 : static_cast<float>(BranchConfig->TimeRate);
  producedProfit = std::isfinite(row.ProducedProfit) && row.ProducedProfit > 0 ? row.ProducedProfit : 0;

  timerSystem = ServiceLocator::GameServices::RequireShared<Timer::ITimerSystem>();
  branchClockId = BranchConfig->Name + kClockSuffix;

  CalculateOfflineProduction();
  // Subscribed after the offline count, so a product event raised during that count does not reach
  // this branch.
  produceFruit = this->fruitsProducer->OnGenerateProduct().Add(
      [this](const std::shared_ptr<IBranchProduct>& fruit) { UpdateOnProduceFruit(fruit); });
}

Branch::~Branch() {
  // The entry's action points here.
  try {
    // An exception leaving a destructor ends the program, hence the catch-all. The shared pointer
    // keeps the timer system alive until this call is done.
    timerSystem->RemoveTimerEntry(branchClockId);
  } catch (...) {
  }
}

void Branch::CalculateOfflineProduction() {
  const auto record = ServiceLocator::GameServices::GetService<OffGameTimer::IGameStateOnClosing>();
  // A branch without a clock (new in the configuration since the last session) counts nothing.
  if (record && record->HasSessionEndState()) {
    if (const auto clock = timerSystem->GetRealWorldClock(branchClockId)) {
      const engine::DateTime resume = record->GetSessionResumeTime();
      const engine::DateTime quit = record->GetLastSessionStopTime();
      lastProduce = clock->StartTime();
      // Every span is clamped at 0: a device clock set back must not take money back. A session
      // played with the clock set back stored its clock that much early; the time seen since is
      // not time away.
      const double setBack = record->GetClockSetBack().TotalSeconds();
      double span = std::max(0.0, (resume - lastProduce).TotalSeconds() - setBack);
      // The rain seconds are already in span once, so only the extra multiplier - 1 shares are
      // added. With 100 s away, 40 s of rain and multiplier 3, span grows by 2 x 40 = 80 s. The
      // clamp keeps the rain between nothing and the whole absence.
      if (record->WasPowerRainActiveWhenExiting()) {
        const double away = std::max(0.0, record->GetTimeOffline().TotalSeconds());
        // The rain's clock may have been started before the device clock went back: its end is
        // taken in the later timeline, which never pays rain that was not left.
        const double rain = record->PowerRainEndedOffline()
                                ? (record->GetPowerRainEndTime() - quit).TotalSeconds() - setBack
                                : away;
        // Rain time counts multiplier times.
        span += std::max(0, record->GetPowerRainMultiplier() - 1) * std::clamp(rain, 0.0, away);
      }
      // Counts with the config's cycle and not the row's timeRate, which may be stored shortened
      // by rain; the rain was already weighed into span.
      const int cycle = BranchConfig->TimeRate;
      const float cycles = std::floor(static_cast<float>(span) / static_cast<float>(cycle));
      // Casting a float beyond the int range is undefined behaviour, so the count is capped first.
      offlineProducedAmount = cycles >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(cycles);
      // The single-precision count can overshoot the span by a little.
      const double rest = std::max(0.0, span - static_cast<double>(offlineProducedAmount) * cycle);
      // A span of 100 s with a 30 s cycle gives 3 cycles and a rest of 10 s: the cache becomes
      // 0.333 and lastProduce is set 10 s back, so the timer and the stored clock agree on the
      // unfinished cycle.
      cycleCompletionCache = rest / cycle;
      lastProduce = engine::UtcClock::Now().AddSeconds(-rest);
    }
  }
  timerSystem->StopRealWorldClock(branchClockId);
  fruitsProducer->CalculateOfflineProduction();
  // bonusSc is still 1 here, and the count stays 0 when no clock was found, so this then adds
  // nothing.
  producedProfit += GetBranchProfit() * offlineProducedAmount;
}

double Branch::GetBranchProfit() {
  double multiplier = 1;
  for (const auto& provider : multiplierProviders)
    if (provider) multiplier *= provider->GetMultiplier();
  return multiplier * (GetBranchProfitWithoutBonus() * bonusSc);
}

double Branch::GetBranchProfitWithoutBonus() const {
  // BaseProfit 4 at level 10 and milestone 3 gives 4 x 10 x 8 = 320; level 0 earns nothing.
  return BranchConfig->BaseProfit * upgradeLevel * std::ldexp(1.0, milestoneLevel);
}

void Branch::Produce() {
  producedProfit += GetBranchProfit();
  if (auto* statusBar = branchProductStatusUi.Get()) {
    statusBar->UpdateTotalProfitStatus(producedProfit);
    UpdateStatusBar();
  }
  // Stopping an entry with no time remaining stores a fraction of 1 or more, which
  // GetRemainingTimeInSeconds turns into a full new cycle.
  StopTimer();
  StartTimer();
  lastProduce = engine::UtcClock::Now();
}

void Branch::StopTimer() {
  const auto entry = timerSystem->GetTimerEntry(branchClockId);
  // Without an entry the cache keeps its value; that is how the offline fraction survives the
  // StopTimer call in the first BindVisualBranch.
  if (!entry) return;
  // A delay of 30 with 20 remaining stores 0.333. A fraction, unlike seconds, stays valid when
  // timeRate changes before the restart.
  if (entry->Delay > 0) cycleCompletionCache = (entry->Delay - entry->remainingTime) / entry->Delay;
  timerSystem->RemoveTimerEntry(branchClockId);
}

void Branch::StartTimer() {
  // The action captures a raw this, so the entry must be removed before the branch dies; the
  // destructor does that.
  timerSystem->AddTimerEntry(branchClockId, timeRate, [this] { Produce(); }, GetRemainingTimeInSeconds());
}

float Branch::GetRemainingTimeInSeconds() const {
  if (cycleCompletionCache >= 1) return timeRate;
  // A cached 0.25 with a timeRate of 8 leaves 6 seconds. The initial -1 falls through to the
  // stored clock, then to a full cycle.
  if (cycleCompletionCache >= 0) return static_cast<float>(timeRate * (1 - cycleCompletionCache));
  if (const auto clock = timerSystem->GetRealWorldClock(branchClockId))
    return static_cast<float>(clock->RemainingCycleTimeInSeconds());
  return timeRate;
}

double Branch::CollectProfitByCapacity(double capacity) {
  // The negated comparison also turns away a capacity that is not a number.
  if (producedProfit == 0 || !(capacity > 0)) return 0;
  const double taken = std::min(capacity, producedProfit);
  // With 100 held, a capacity of 30 leaves 70 and one of 150 leaves 0. The money is taken whether
  // or not views are bound.
  producedProfit = capacity <= producedProfit ? producedProfit - capacity : 0;
  auto* view = visualBranch.Get();
  auto* statusBar = branchProductStatusUi.Get();
  if (view != nullptr && statusBar != nullptr) {
    view->TriggerFXCurrencyFeedback(taken);
    statusBar->UpdateTotalProfitStatus(producedProfit);
  }
  return taken;
}

void Branch::ProcessBranchAction() {
  onProcessBranchAction.Invoke(*this);
  fruitsProducer->DropAProduct();
  UpdateStatusBar();
}

void Branch::DropProduct() {
  fruitsProducer->DropAProduct();
  UpdateStatusBar();
}

// Uses the profit as it is now, so upgrades or bonuses gained since construction change the
// result.
double Branch::GetOfflineProfit() { return GetBranchProfit() * offlineProducedAmount; }

void Branch::DuplicateOfflineProfit() {
  const double amount = GetOfflineProfit();
  producedProfit += amount;
  if (auto* view = visualBranch.Get()) view->TriggerFXCurrencyAddedFeedback(amount);
  if (auto* statusBar = branchProductStatusUi.Get()) statusBar->UpdateTotalProfitStatus(producedProfit);
}

void Branch::UpgradeItem(int n) {
  // No level bought: no activation, no milestone, no save.
  if (n < 1) return;
  isActive = true;
  if (AddLevels(n)) {
    if (soundPlayer) soundPlayer(kMilestoneSound);
    // The new fruit slot first, so whoever hears the milestone sees the new capacity.
    fruitsProducer->IncreaseProduction(milestoneLevel);
    onMilestoneGained.Invoke();
  }
  // Raised last, so handlers see the new level, milestone and active state.
  OnUpgradeBranch.Invoke(*this);
}

void Branch::ListenToUpgrades(double money) { onSetEnableNextUpgrade.Invoke(money >= GetUpgradeCost()); }

void Branch::SpeedupTimerWithBonus(int multiplier) {
  // Checked before StopTimer, so a rejected value leaves the running entry alone and never reaches
  // the division.
  if (multiplier < 1) {
    engine::Log::Error("Branch: power-rain multiplier " + std::to_string(multiplier) + " for " + Name() +
                       " is below 1; the cycle is left as it is.");
    return;
  }
  StopTimer();
  const float shortened = static_cast<float>(BranchConfig->TimeRate) / static_cast<float>(multiplier);
  // Set from the multiplier rather than compounded, so a rain that is started again (focus
  // regained) does not raise the profit factor once more.
  if (shortened >= kMinimumTimeRate) {
    timeRate = shortened;
    bonusSc = 1;
  } else {
    timeRate = kMinimumTimeRate;
    // A 1 s cycle at multiplier 16 would be 0.0625 s; it runs at 0.125 s with factor 2, which
    // earns the same per second.
    bonusSc = kMinimumTimeRate / shortened;
  }
  StartTimer();
}

void Branch::TurnTimerSpeedBackToNormal() {
  StopTimer();
  bonusSc = 1;
  timeRate = static_cast<float>(BranchConfig->TimeRate);
  // Must follow the new timeRate, which it reads. Half of a 10 s rain cycle becomes half of a 30 s
  // one, leaving 15 s.
  StartTimer();
}

void Branch::BindVisualBranch(IBranchView* view, IBranchProductStatusView* statusBar) {
  visualBranch = view;
  branchProductStatusUi = statusBar;
  // Empty unless a shared_ptr owns the branch; the view's callbacks would then do nothing.
  const std::weak_ptr<Branch> weak = weak_from_this();
  const auto& fruit = BranchConfig->ProductConfig;

  IBranchView* boundView = visualBranch.Get();
  if (boundView != nullptr) {
    boundView->SetOnReceiveTouch([weak] {
      if (const auto branch = weak.lock()) branch->ProcessBranchAction();
    });
    // The view's upgrade click stays unbound: levels are granted only after the upgrade panel
    // has taken their cost.
    boundView->SetBranchProductStatusUI(branchProductStatusUi);
    boundView->SetProductConfig(fruit);
  }

  // Done even when the new status bar is null, otherwise the previous bar would stay subscribed.
  RemoveStatusBarSubscriptions();
  if (auto* boundBar = branchProductStatusUi.Get()) {
    boundBar->Init(timeRate, producedProfit, fruitsProducer->TimeRate(), fruit ? fruit->icon : std::string(),
                   fruit ? fruit->iconBW : std::string(), branchClockId, fruitsProducer->ClockId());
    statusBarUpgrade = onSetEnableNextUpgrade.Add([bar = branchProductStatusUi](bool enabled) {
      if (auto* target = bar.Get()) target->ActivateNextUpgrade(enabled);
    });
    statusBarMilestone = onMilestoneGained.Add([this] { UpdateStatusBar(); });
  }
  if (boundView != nullptr) {
    boundView->SetOnClearTree([weak] {
      if (const auto branch = weak.lock()) branch->RemoveStatusBarSubscriptions();
    });
  }

  StopTimer();
  StartTimer();
  fruitsProducer->SetupProduction(milestoneLevel);

  if (boundView != nullptr) boundView->InitProductSlots(fruitsProducer->ProductsSlots());
  UpdateStatusBar();
}

void Branch::RemoveStatusBarSubscriptions() {
  statusBarUpgrade.Reset();
  statusBarMilestone.Reset();
}

// Refreshes the cycle time and fruit counts but not the money; code that changes producedProfit
// calls UpdateTotalProfitStatus itself.
void Branch::UpdateStatusBar() {
  auto* statusBar = branchProductStatusUi.Get();
  if (statusBar == nullptr) return;
  statusBar->SetTimeRate(timeRate);
  statusBar->UpdateVisualStatus(fruitsProducer->ProducedAmount(), fruitsProducer->ProductionCapacity());
}

void Branch::UpdateOnProduceFruit(const std::shared_ptr<IBranchProduct>& fruit) {
  if (auto* view = visualBranch.Get()) view->AddNewProduct(fruit);
  UpdateStatusBar();
}

engine::Vector3 Branch::GetUpgradeButtonPosition() const {
  const auto* view = visualBranch.Get();
  return view != nullptr ? view->GetUpgradeButtonPosition() : engine::Vector3::Zero();
}

KorvixGames::Clock::ClockInfo Branch::GetClockToStore() const {
  return KorvixGames::Clock::ClockInfo(branchClockId, lastProduce, lastProduce.AddSeconds(timeRate));
}

void Branch::SetBranchPrefab(std::string prefab, int stageIndex) {
  // emplace never overwrites, so after the throw the first template for the stage is still in
  // place.
  if (!branchesPrefabs.emplace(stageIndex, std::move(prefab)).second)
    throw std::invalid_argument("Branch: " + Name() + " already has a view template for stage " +
                                std::to_string(stageIndex));
}

void Branch::SetBranchLevel(int level, int stageIndex) {
  if (!branchesLevels.emplace(stageIndex, level).second)
    throw std::invalid_argument("Branch: " + Name() + " already has a level for stage " + std::to_string(stageIndex));
}

const std::string& Branch::GetBranchPrefab(int stageIndex) const {
  const auto found = branchesPrefabs.find(stageIndex);
  if (found == branchesPrefabs.end())
    throw std::out_of_range("Branch: " + Name() + " has no view template for stage " + std::to_string(stageIndex));
  // The reference points into the map and is valid no longer than the branch.
  return found->second;
}

int Branch::GetBranchLevel(int stageIndex) const {
  const auto found = branchesLevels.find(stageIndex);
  if (found == branchesLevels.end())
    throw std::out_of_range("Branch: " + Name() + " has no level for stage " + std::to_string(stageIndex));
  return found->second;
}

}  // namespace Plumvale2::Tree
