// The quit of a game on the full save: the wallet, the wall-clock clocks, every active branch's
// row and the session-end record are queued for the database. Only the main thread's share is
// measured; the database's worker writes while the next world is built.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/full_save.h"
#include "bench/returning_game.h"
#include "engine/time_span.h"

namespace {

using Plumvale2::Bench::FullSave;
using Plumvale2::Bench::ReturningGame;

void BM_QuitSaveFullGame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<ReturningGame>(engine::TimeSpan::FromHours(1));
    world->PrepareEconomy();
    world->InitEconomy();
    world->FinishStartUp();
    world->harness.StepSeconds(1);
    // A quit long after start-up: the database has served what start-up queued.
    world->DrainDatabase();
    state.ResumeTiming();
    world->harness.GetRuntime().Quit();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["active_branches"] = FullSave::Get().activeBranches;
}
BENCHMARK(BM_QuitSaveFullGame)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace
