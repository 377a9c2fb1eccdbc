// One frame of the economy at its busiest: every branch of the tree bought, an overseer on every
// tier collecting money and fruit, and power rain shortening every cycle.

#include <benchmark/benchmark.h>

#include "bench/grown_game.h"
#include "features/power_rain_controller.h"

namespace {

using Plumvale2::Bench::GrownGame;
using Plumvale2::PowerRain::PowerRainState;

// Rain restarted outside the measured time whenever it has ended.
void KeepRaining(benchmark::State& state, GrownGame& world) {
  if (world.game.economy->PowerRainController()->CurrentState() == PowerRainState::Raining) return;
  state.PauseTiming();
  world.StartRain();
  state.ResumeTiming();
}

void Describe(benchmark::State& state, GrownGame& world) {
  state.counters["active_branches"] = static_cast<double>(world.views.size());
  state.counters["tiers"] = static_cast<double>(world.game.economy->GetActiveTiers().size());
  state.counters["rain_multiplier"] = world.game.economy->PowerRainController()->BonusMultiplier;
}

// Timer entries of every branch cycle, fruit cycle, overseer tick and the rain's clock.
void BM_EconomyFrame(benchmark::State& state) {
  GrownGame world;
  for (auto _ : state) {
    KeepRaining(state, world);
    world.harness.Step();
  }
  Describe(state, world);
}
BENCHMARK(BM_EconomyFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

// The same frame with a finger swiping across every branch shown.
void BM_EconomyFrameSwipingEveryBranch(benchmark::State& state) {
  GrownGame world;
  for (auto _ : state) {
    KeepRaining(state, world);
    world.harness.Step();
    for (const auto* view : world.views) view->Touch();
  }
  Describe(state, world);
}
BENCHMARK(BM_EconomyFrameSwipingEveryBranch)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
