/*
 * Lets the overseers equipped on the tiers collect money and fruit, by timer entries during play
 * and in one sum for the time away. Money entries share one fixed rate and look up the overseer at
 * each tick. Fruit entries run at the overseer's own wait, so equipping, removing or levelling up
 * an overseer replaces or stops them, and the part of the wait still left is carried over. Offline
 * money takes the same path as a tick, with a larger tick count, while offline fruit is shared
 * between the overseer and the branch.
 */
#include "economy/automatic_collector.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "economy/branch.h"
#include "economy/fruits_producer.h"
#include "economy/i_game_economy_controller.h"
#include "economy/i_game_state_on_closing.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "foundation/game_services.h"
#include "foundation/i_timer_system.h"
#include "foundation/timer_entry.h"
#include "overseers/i_overseer_service.h"
#include "overseers/overseer_info.h"

// The game namespaces this file names most, by their short names (docs/architecture.md).
namespace Overseers = Plumvale2::OverseerService;
namespace OffGameTimer = Plumvale2::OffGameTimer;
namespace Timer = Plumvale2::Timer;

namespace GameEconomy {

using Overseers::OverseerInfo;

namespace {

// Looked up at each use and not stored, because the collector can be built before the economy is
// registered.
std::shared_ptr<IGameEconomyController> LookUpEconomy() {
  return ServiceLocator::GameServices::GetService<IGameEconomyController>();
}

// The overseer's fruit wait in seconds; none when its level has no values or the wait is not
// above 0 (an entry without delay would drop fruit every frame).
std::optional<float> FruitDelay(const OverseerInfo& overseer) {
  if (overseer.CurrentLevelData() == nullptr) return std::nullopt;
  const auto delay = static_cast<float>(overseer.FruitCollectDelay());
  // Written as a negated comparison so that NaN is refused as well.
  if (!(delay > 0) || !std::isfinite(delay)) {
    engine::Log::Error("AutomaticCollector: overseer " + overseer.Id() + " has the fruit wait " +
                       std::to_string(delay) + "; it collects no fruit.");
    return std::nullopt;
  }
  return delay;
}

}  // namespace

// Only the timer system is mandatory. Without an overseer service nothing is collected, and
// without the closing state there is no offline pay.
AutomaticCollector::AutomaticCollector()
    : AutomaticCollector(ServiceLocator::GameServices::RequireShared<Timer::ITimerSystem>(),
                         ServiceLocator::GameServices::GetService<Overseers::IOverseerService>(),
                         ServiceLocator::GameServices::GetService<OffGameTimer::IGameStateOnClosing>(),
                         &LookUpEconomy) {}

AutomaticCollector::AutomaticCollector(std::shared_ptr<Timer::ITimerSystem> timerSystem,
                                       std::shared_ptr<Overseers::IOverseerService> overseerService,
                                       std::shared_ptr<OffGameTimer::IGameStateOnClosing> gameStateOnClosing,
                                       EconomyLookup economy)
    : timerSystem(std::move(timerSystem)),
      overseerService(std::move(overseerService)),
      gameStateOnClosing(std::move(gameStateOnClosing)),
      economyLookup(std::move(economy)) {
  // The parameters of the same names have been moved from by now, so the members must be read
  // through this.
  if (!this->timerSystem) throw std::invalid_argument("AutomaticCollector: the timer system can not be null");
  if (!this->overseerService) return;
  if (const auto allocation = this->overseerService->OverseerTreeAllocation()) {
    equipped = allocation->OnEquippedOverseerInTreeRank().Add(this, &AutomaticCollector::OverseerChangedListener);
    unequipped = allocation->OnUnequippedOverseerInTreeRank().Add(this, &AutomaticCollector::OverseerRemovedListener);
  }
  if (const auto levelUp = this->overseerService->OverseerLevelUpService())
    leveledUp = levelUp->OnOverseerLeveledUp().Add(this, &AutomaticCollector::OverseerLeveledUpListener);
}

// The entries' callbacks capture this, so they must be gone before the object is. Exceptions are
// swallowed because one that left a destructor would end the program.
AutomaticCollector::~AutomaticCollector() {
  try {
    for (int tier : moneyTimerTiers) timerSystem->RemoveTimerEntry(MoneyTimerId(tier));
    for (int tier : fruitTimerTiers) timerSystem->RemoveTimerEntry(FruitTimerId(tier));
  } catch (...) {
  }
}

// One id per tier, so an entry can be found, replaced or removed from the tier index alone.
std::string AutomaticCollector::MoneyTimerId(int tierIndex) { return engine::Format(kMoneyTimerIdFormat, tierIndex); }

std::string AutomaticCollector::FruitTimerId(int tierIndex) { return engine::Format(kFruitTimerIdFormat, tierIndex); }

std::shared_ptr<IGameEconomyController> AutomaticCollector::Economy() const {
  return economyLookup ? economyLookup() : nullptr;
}

std::shared_ptr<OverseerInfo> AutomaticCollector::EquippedAt(int tierIndex) const {
  if (!overseerService) return nullptr;
  const auto allocation = overseerService->OverseerTreeAllocation();
  return allocation ? allocation->GetEquippedOverseerAt(tierIndex) : nullptr;
}

// Active tiers count from 0 without gaps: with three of them, indexes 0 to 2 are unlocked and 3 is
// not.
bool AutomaticCollector::IsUnlockedTier(const IGameEconomyController& economy, int tierIndex) const {
  return tierIndex >= 0 && static_cast<std::size_t>(tierIndex) < economy.GetActiveTiers().size();
}

// For explicit starts, where a locked tier is worth an error. The ticks test IsUnlockedTier
// themselves and stay silent.
bool AutomaticCollector::CheckUnlockedTier(int tierIndex, const char* operation) const {
  const auto economy = Economy();
  if (economy && IsUnlockedTier(*economy, tierIndex)) return true;
  engine::Log::Error(std::string("AutomaticCollector: ") + operation + " for tier " + std::to_string(tierIndex) +
                     (economy ? ", which is not unlocked" : " without an economy") + "; nothing started.");
  return false;
}

void AutomaticCollector::StartTierAutomaticCollector(int tierIndex) {
  if (!CheckUnlockedTier(tierIndex, "StartTierAutomaticCollector")) return;
  // Each tick reads the tier's overseer anew, so the entry never changes with the overseers.
  timerSystem->AddTimerEntry(
      MoneyTimerId(tierIndex), moneyCollectorTimeRate, [this, tierIndex] { CollectMoney(tierIndex, 1, false); },
      moneyCollectorTimeRate);
  // Remembered so that the destructor knows which entries to remove.
  moneyTimerTiers.insert(tierIndex);
}

// Begins with a full wait. With no overseer on the tier it does nothing, and a later equip event
// starts the entry.
void AutomaticCollector::StartTierFruitAutomaticCollector(int tierIndex) {
  if (!CheckUnlockedTier(tierIndex, "StartTierFruitAutomaticCollector")) return;
  const auto overseer = EquippedAt(tierIndex);
  if (!overseer) return;
  if (const auto delay = FruitDelay(*overseer)) AddFruitTimer(tierIndex, *delay, *delay);
}

// The first run is separate from the delay so that a restart can finish a wait already begun, then
// go on at the new pace.
void AutomaticCollector::AddFruitTimer(int tierIndex, float delay, float firstRun) {
  timerSystem->AddTimerEntry(FruitTimerId(tierIndex), delay, [this, tierIndex] { CollectFruits(tierIndex); },
                             firstRun);
  fruitTimerTiers.insert(tierIndex);
}

// Takes the overseer's share of each branch's profit per second, times the ticks. With a
// proportion of 0.5, a profit of 100 and a cycle of 4 seconds, one tick asks for 12.5 and ten
// ticks for 125.
void AutomaticCollector::CollectMoney(int tierIndex, int ticks, bool offline) {
  if (ticks <= 0) return;
  const auto economy = Economy();
  if (!economy || !IsUnlockedTier(*economy, tierIndex)) return;
  const auto overseer = EquippedAt(tierIndex);
  if (!overseer || !overseer->HasAutoMoneyCollector() || overseer->CurrentLevelData() == nullptr) return;
  const double proportion = overseer->MoneyCollectProportion();
  if (!(proportion > 0)) return;

  for (const auto& branch : economy->GetTierActiveBranches(tierIndex)) {
    if (!branch) continue;
    const double cycle = branch->TimeRate();
    // Guards the division below against a zero cycle.
    if (!(cycle > 0)) continue;
    const double wanted = proportion * (branch->GetBranchProfit() / cycle) * ticks;
    // The branch may hand over less than was asked, so only what it returns is credited.
    const double taken = branch->CollectProfitByCapacity(wanted);
    if (!(taken > 0)) continue;
    if (offline) offlineCollectedMoney += taken;
    economy->ProcessMoneyCollected(taken);
  }
  // Raised once per call that gets past the checks, even when no branch gave anything.
  TierMoneyCollected.Invoke(static_cast<float>(tierIndex));
}

void AutomaticCollector::CollectOfflineMoney() {
  if (!gameStateOnClosing || !gameStateOnClosing->HasSessionEndState()) return;
  const auto economy = Economy();
  if (!economy) return;
  const int ticks = economy->GetTotalTimePassedOffline();
  // A device clock set back makes the time offline negative: nothing was earned.
  if (ticks <= 0) return;
  const auto tierCount = static_cast<int>(economy->GetActiveTiers().size());
  // The whole absence is paid as one call per tier, not replayed tick by tick.
  for (int tier = 0; tier < tierCount; ++tier) CollectMoney(tier, ticks, true);
}

void AutomaticCollector::CollectFruits(int tierIndex) {
  const auto economy = Economy();
  // An overseer may sit on a tier that is still locked; its pace runs, it collects nothing.
  if (!economy || !IsUnlockedTier(*economy, tierIndex)) return;
  const auto overseer = EquippedAt(tierIndex);
  if (!overseer || !overseer->HasAutoFruitCollector()) return;
  for (const auto& branch : economy->GetTierActiveBranches(tierIndex))
    if (branch) branch->DropProduct();
}

// Gives the share of the fruit wait still to run, above 0 and at most 1. With 15 of 60 seconds
// left it is 0.25, so a new wait of 40 seconds first runs after 10. A running entry goes before a
// kept one, and with neither the full wait applies.
float AutomaticCollector::RemainingFruitFraction(int tierIndex) {
  std::shared_ptr<Timer::TimerEntry> entry = timerSystem->GetTimerEntry(FruitTimerId(tierIndex));
  if (!entry) {
    const auto kept = lastTimerEntryPerTier.find(tierIndex);
    if (kept != lastTimerEntryPerTier.end()) entry = kept->second;
  }
  // Carried once: from now on the tier's running entry holds the pace.
  lastTimerEntryPerTier.erase(tierIndex);
  if (!entry || !(entry->Delay > 0)) return 1;
  const float fraction = entry->remainingTime / entry->Delay;
  // A spent wait counts as a full new one, so a restart never yields a first run of zero.
  return fraction > 0 ? std::min(fraction, 1.0f) : 1;
}

void AutomaticCollector::RestartFruitTimer(int tierIndex, const OverseerInfo& overseer) {
  const auto delay = FruitDelay(overseer);
  if (!delay) {
    // This overseer drops nothing; the pace is kept for a later one.
    const std::string id = FruitTimerId(tierIndex);
    // The shared pointer keeps the remaining time readable after the entry is removed from the
    // timer system.
    if (const auto entry = timerSystem->GetTimerEntry(id)) lastTimerEntryPerTier[tierIndex] = entry;
    timerSystem->RemoveTimerEntry(id);
    return;
  }
  // The fraction is worked out before the new entry takes over the same id, while the old entry
  // can still be read.
  AddFruitTimer(tierIndex, *delay, *delay * RemainingFruitFraction(tierIndex));
}

// Also called after a level-up. Locked tiers are accepted here, since CollectFruits checks the
// lock at each run.
void AutomaticCollector::OverseerChangedListener(const std::string& overseerId, int tierIndex) {
  if (tierIndex < 0) {
    engine::Log::Error("AutomaticCollector: overseer " + overseerId + " equipped on tier " +
                       std::to_string(tierIndex) + "; ignored.");
    return;
  }
  const auto collection = overseerService ? overseerService->OverseerCollection() : nullptr;
  const auto overseer = collection ? (*collection)[overseerId] : nullptr;
  if (!overseer) {
    engine::Log::Error("AutomaticCollector: unknown overseer " + overseerId + " equipped on tier " +
                       std::to_string(tierIndex) + "; ignored.");
    return;
  }
  RestartFruitTimer(tierIndex, *overseer);
}

void AutomaticCollector::OverseerRemovedListener(const std::string&, int tierIndex) {
  const std::string id = FruitTimerId(tierIndex);
  if (const auto entry = timerSystem->GetTimerEntry(id)) {
    // Kept before the removal below, so that the next overseer on this tier can take over the
    // wait.
    lastTimerEntryPerTier[tierIndex] = entry;
  } else {
    lastTimerEntryPerTier.erase(tierIndex);
  }
  timerSystem->RemoveTimerEntry(id);
}

// A new level can change the fruit wait, so an equipped overseer is handled as if equipped again.
// A negative index means it sits on no tier.
void AutomaticCollector::OverseerLeveledUpListener(const std::string& overseerId) {
  if (!overseerService) return;
  const auto allocation = overseerService->OverseerTreeAllocation();
  const int tierIndex = allocation ? allocation->GetOverseerTierIndex(overseerId) : -1;
  if (tierIndex < 0) return;
  OverseerChangedListener(overseerId, tierIndex);
}

// Counts the branch's production cycles completed by the end of the last session. A clock started
// 250 seconds before the quit with a cycle of 100 seconds gives 2. The caller must have checked
// that gameStateOnClosing is set.
int AutomaticCollector::CyclesBeforeQuit(const std::string& branchName) const {
  const auto clock = timerSystem->GetRealWorldClock(engine::Format(Plumvale2::Tree::FruitsProducer::kClockIdFormat,
                                                                   branchName));
  if (!clock) return 0;
  const double played = (gameStateOnClosing->GetLastSessionStopTime() - clock->StartTime()).TotalSeconds();
  // A clock that started after the quit had completed nothing by then.
  if (!(played >= 0)) return 0;
  const double cycle = clock->CycleTime().TotalSeconds();
  // As the producer counts: a cycle without length counts once from its start on.
  if (!(cycle > 0)) return 1;
  // Capped before the cast, because converting a double too large for an int is undefined.
  return static_cast<int>(std::min(std::floor(played / cycle), double{INT_MAX}));
}

// Credits the overseer's share of the fruit produced and returns what is left for the branch. Take
// 5 produced, 2 of them from before the quit, and 3600 seconds away at a wait of 900: the overseer
// made 4 collections but only 3 fruits are available, so 3 are credited and 2 returned.
int AutomaticCollector::CollectOfflineFruits(int produced, const std::string& fruitId, const std::string& branchName) {
  if (produced <= 0) return produced;
  if (!gameStateOnClosing || !gameStateOnClosing->HasSessionEndState()) return produced;
  const auto seconds = static_cast<float>(gameStateOnClosing->GetTimeOffline().TotalSeconds());
  // A device clock set back makes the time offline negative: the overseer made no collections.
  if (!(seconds > 0)) return produced;
  const auto economy = Economy();
  if (!economy) return produced;

  int tierIndex = -1;
  try {
    tierIndex = economy->GetBranchTierId(branchName);
  } catch (const std::out_of_range&) {
    engine::Log::Error("AutomaticCollector: branch " + branchName + " has no tier; its offline fruit stays.");
    return produced;
  }
  if (tierIndex < 0) return produced;
  const auto overseer = EquippedAt(tierIndex);
  if (!overseer || !overseer->HasAutoFruitCollector()) return produced;
  const auto delay = FruitDelay(*overseer);
  if (!delay) return produced;

  const float collections = std::floor(seconds / *delay);
  // As a float INT_MAX rounds up to 2147483648, so the comparison catches every value the cast
  // could not hold.
  const int made = collections >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(collections);
  // More cycles before the quit than fruits produced would go negative, so the clamp makes that 0.
  const int available = std::clamp(produced - CyclesBeforeQuit(branchName), 0, produced);
  const int credited = std::min(made, available);
  if (credited <= 0) return produced;
  economy->CollectFruit(fruitId, credited);
  int& total = offlineCollectedFruits[fruitId];
  // Added in 64 bits and then capped, so a large total stays at INT_MAX and does not overflow.
  total = static_cast<int>(std::min<long long>(static_cast<long long>(total) + credited, INT_MAX));
  return produced - credited;
}

}  // namespace GameEconomy
