#pragma once

// The game over its own data grown to the end: every branch of the tree bought, the visual tree
// bound, an overseer collecting money and fruit on every tier and power rain falling. Header only,
// shared by the benchmarks.

#include <memory>
#include <string>
#include <vector>

#include "bench/paced_frames.h"
#include "economy/branch.h"
#include "ads/fake_ads_service.h"
#include "economy/economy_startup_test_world.h"
#include "storage/test_environment.h"
#include "economy/mother_tree.h"
#include "economy/tree_tier.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/test_harness.h"
#include "features/power_rain_controller.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"

namespace Plumvale2::Bench {

class GrownGame {
 public:
  using BranchTouchTarget = plumtest::FakeBranchView;

  GrownGame() : harness({.frameTime = 1.0 / 60.0}), game(harness) {
    engine::Log::SetStderrEnabled(false);
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    {
      const PacedFrames paced(harness.GetRuntime());
      game.StartServices();
      game.StartEconomy();
    }
    auto& economy = *game.economy;

    // Every branch bought by growing the tree, paid as the upgrade panel pays.
    while (const auto next = economy.GetNextBranch()) {
      const double cost = economy.GetTreeUpgradeCost();
      game.wallet->AddCredits("SC", cost, "tree_interactions");
      game.wallet->AddCredits("SC", -cost, "grow_tree");
      next->UpgradeItem(1);
      economy.UpgradeTree();
    }
    BindViews(economy, views);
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
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
  }
  GrownGame(const GrownGame&) = delete;
  GrownGame& operator=(const GrownGame&) = delete;

  // The visual tree shows the current stage of every tier.
  static void BindViews(::GameEconomy::GameEconomyController& economy, std::vector<BranchTouchTarget*>& into) {
    for (const auto& branch : economy.GetActiveBranches()) {
      auto* view = engine::GameObject::Create("Branch_" + branch->Name())->AddComponent<BranchTouchTarget>();
      branch->BindVisualBranch(view, nullptr);
      into.push_back(view);
    }
  }

  // Charged by swipes, which take no game time.
  void StartRain() {
    auto* rain = game.economy->PowerRainController();
    for (int i = 0; i < 100000 && rain->GetPowerRainState() != PowerRain::PowerRainState::Ready; ++i)
      rain->UpdatePowerRainCharge();
    rain->MakeRain();
  }

  // The database works beside the frames, as in the game.
  plumtest::TestEnvironment env{plumtest::TestEnvironment::Workers::Free};
  engine::TestHarness harness;
  plumtest::EconomyStartupServices game;
  std::vector<BranchTouchTarget*> views;
};

}  // namespace Plumvale2::Bench
