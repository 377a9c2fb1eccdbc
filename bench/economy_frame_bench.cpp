// One frame of the economy at its busiest: every branch of the tree bought, an overseer on every
// tier collecting money and fruit, and power rain shortening every cycle.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/branch.h"
#include "economy/economy_startup_test_world.h"
#include "economy/mother_tree.h"
#include "economy/tree_tier.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "features/power_rain_controller.h"

namespace {

using plumtest::EconomyStartupTestWorld;
using plumtest::FakeBranchView;
using plumtest::TestEnvironment;
using Plumvale2::PowerRain::PowerRainState;

// The game at 60 frames a second over its own data, grown to the end.
class GrownGame {
 public:
  // The database works beside the frames, as in the game.
  GrownGame() : game({.frameTime = 1.0 / 60.0}, TestEnvironment::Workers::Free), harness(game.harness) {
    game.StartServices();
    game.StartEconomy();
    auto& economy = *game.economy;

    // Every branch bought by growing the tree, paid as the upgrade panel pays.
    while (const auto next = economy.GetNextBranch()) {
      const double cost = economy.GetTreeUpgradeCost();
      game.wallet->AddCredits("SC", cost, "tree_interactions");
      game.wallet->AddCredits("SC", -cost, "grow_tree");
      next->UpgradeItem(1);
      economy.UpgradeTree();
    }
    // The visual tree shows the current stage of every tier.
    for (const auto& branch : economy.GetActiveBranches()) {
      auto* view = engine::GameObject::Create("Branch_" + branch->Name())->AddComponent<FakeBranchView>();
      branch->BindVisualBranch(view, nullptr);
      views.push_back(view);
    }
    // An overseer that collects money and fruit on every tier.
    const std::vector<std::string> overseers = {"basket_bea", "beekeeper_bo", "elder_oakley"};
    const int tiers = static_cast<int>(economy.GetActiveTiers().size());
    for (int tier = 0; tier < tiers && tier < static_cast<int>(overseers.size()); ++tier) {
      game.overseers->AddOverseerToken(overseers[tier], 1);
      game.overseers->OverseerTreeAllocation()->EquipOverseer(overseers[tier], tier);
    }
    StartRain();
    harness.StepSeconds(2);
  }
  ~GrownGame() {
    harness.Quit();
    game.Close();
  }

  // Charged by swipes, which take no game time.
  void StartRain() {
    auto* rain = game.economy->PowerRainController();
    for (int i = 0; i < 100000 && rain->GetPowerRainState() != PowerRainState::Ready; ++i)
      rain->UpdatePowerRainCharge();
    rain->MakeRain();
  }
  void KeepRaining(benchmark::State& state) {
    if (game.economy->PowerRainController()->CurrentState() == PowerRainState::Raining) return;
    state.PauseTiming();
    StartRain();
    state.ResumeTiming();
  }

  EconomyStartupTestWorld game;
  engine::TestHarness& harness;
  std::vector<FakeBranchView*> views;
};

void Describe(benchmark::State& state, GrownGame& world) {
  state.counters["active_branches"] = static_cast<double>(world.views.size());
  state.counters["tiers"] = static_cast<double>(world.game.economy->GetActiveTiers().size());
  state.counters["rain_multiplier"] = world.game.economy->PowerRainController()->BonusMultiplier;
}

// Timer entries of every branch cycle, fruit cycle, overseer tick and the rain's clock.
void BM_EconomyFrame(benchmark::State& state) {
  GrownGame world;
  for (auto _ : state) {
    world.KeepRaining(state);
    world.harness.Step();
  }
  Describe(state, world);
}
BENCHMARK(BM_EconomyFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

// The same frame with a finger swiping across every branch shown.
void BM_EconomyFrameSwipingEveryBranch(benchmark::State& state) {
  GrownGame world;
  for (auto _ : state) {
    world.KeepRaining(state);
    world.harness.Step();
    for (const auto* view : world.views) view->Touch();
  }
  Describe(state, world);
}
BENCHMARK(BM_EconomyFrameSwipingEveryBranch)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
