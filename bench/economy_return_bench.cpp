// A relaunch on the full save: the economy's Init (reading every row, building the tree, paying
// for the time away) and the welcome-back payout, after 1 hour, 1 day and 30 days away. The cost
// of what time away pays is the difference to the same Init on the save without its session-end
// record; neither may grow with the time away.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/full_save.h"
#include "bench/returning_game.h"
#include "engine/time_span.h"

namespace {

using Plumvale2::Bench::FullSave;
using Plumvale2::Bench::ReturningGame;

void AwayArguments(benchmark::internal::Benchmark* bench) {
  bench->ArgName("away_s");
  for (const long seconds : {3600L, 86400L, 30L * 86400L}) bench->Arg(seconds);
}

std::optional<engine::TimeSpan> Away(const benchmark::State& state) {
  return engine::TimeSpan::FromSeconds(static_cast<double>(state.range(0)));
}

// What the return paid for and what Init left to the database's worker, from one Init.
struct InitOutcome {
  double offlineCycles = 0;
  double overseerMoney = 0;
  double writesLeftMs = 0;
};

InitOutcome Inspect(ReturningGame& world) {
  InitOutcome outcome;
  for (const auto& branch : world.game.economy->GetActiveBranches())
    outcome.offlineCycles += branch->OfflineProducedAmount();
  outcome.overseerMoney = world.game.collector->OfflineCollectedMoney();
  outcome.writesLeftMs = world.DrainDatabase();
  return outcome;
}

// Only Init is measured; building the world and draining its database are not. Init awaits its
// table reads one after another, and in the running game each resumes on a later frame; here
// frames run back to back, so those waits for the next frame are left out.
void MeasureInit(benchmark::State& state, std::optional<engine::TimeSpan> away) {
  InitOutcome outcome;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<ReturningGame>(away);
    world->PrepareEconomy();
    state.ResumeTiming();
    world->InitEconomy();
    state.PauseTiming();
    outcome = Inspect(*world);
    world.reset();
    state.ResumeTiming();
  }
  state.counters["active_branches"] = FullSave::Get().activeBranches;
  state.counters["offline_cycles"] = outcome.offlineCycles;
  state.counters["overseer_money"] = outcome.overseerMoney;
  // Not part of Init's time: how long the writes Init queued keep the worker busy.
  state.counters["writes_left_ms"] = outcome.writesLeftMs;
}

void BM_EconomyInitFullSave(benchmark::State& state) { MeasureInit(state, Away(state)); }
BENCHMARK(BM_EconomyInitFullSave)->Apply(AwayArguments)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_EconomyInitFullSaveNoRecord(benchmark::State& state) { MeasureInit(state, std::nullopt); }
BENCHMARK(BM_EconomyInitFullSaveNoRecord)->Unit(benchmark::kMillisecond)->Iterations(40);

// The welcome-back popup: the time and money it shows, the doubled offline money and the
// overseers' doubled gains.
void BM_OfflineWelcomeBackPayout(benchmark::State& state) {
  ReturningGame world(Away(state));
  world.PrepareEconomy();
  world.InitEconomy();
  world.FinishStartUp();
  auto& economy = *world.game.economy;
  for (auto _ : state) {
    benchmark::DoNotOptimize(economy.GetTotalTimePassedOffline());
    benchmark::DoNotOptimize(economy.GetTotalOfflineProfit());
    economy.ProcessOfflineReward();
    economy.DoubleManagerOfflineGains();
  }
}
BENCHMARK(BM_OfflineWelcomeBackPayout)->Apply(AwayArguments)->Unit(benchmark::kMicrosecond);

}  // namespace
