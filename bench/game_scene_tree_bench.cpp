// The game scene with its whole tree: each tier grown to its last stage's top level, an overseer
// on every tier, power rain falling and a finger swiping across a tier every frame. One frame
// (update and DrawList::Build, not the GPU) and the rebuild of a stage transition.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "economy/branch.h"
#include "economy/tree_tier.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/subscription.h"
#include "features/power_rain_controller.h"
#include "overseers/i_overseer_tree_allocation.h"
#include "startup/game_scene/game_scene_builder.h"
#include "startup/game_scene/game_scene_test_world.h"
#include "tree_view/builder/visual_tree.h"
#include "tree_view/camera_scroller.h"

namespace {

using Plumvale2::PowerRain::PowerRainState;

class FullTreeScene {
 public:
  FullTreeScene() {
    engine::Log::SetStderrEnabled(false);
    engine::Screen::SetSize(1080, 1920);
    world.OpenGameScene();
    world.harness.Step(3);
    auto& economy = *world.economy;
    while (const auto next = economy.GetNextBranch()) {
      next->UpgradeItem(1);
      economy.UpgradeTree();
      world.harness.StepSeconds(1.2);  // each transition ends before the next grow
    }
    world.harness.StepSeconds(2);
    const std::vector<std::string> overseers = {"basket_bea", "beekeeper_bo", "elder_oakley"};
    const int tiers = static_cast<int>(economy.GetActiveTiers().size());
    for (int tier = 0; tier < tiers && tier < static_cast<int>(overseers.size()); ++tier) {
      world.overseers->AddOverseerToken(overseers[tier], 1);
      world.overseers->OverseerTreeAllocation()->EquipOverseer(overseers[tier], tier);
    }
    KeepRaining();
    for (const auto& branch : economy.GetActiveBranches())
      subscriptions.push_back(branch->OnProcessBranchAction().Add([this](Plumvale2::Tree::Branch&) { ++touches; }));
    tree = world.Named(Plumvale2::GameSceneBuilder::kVisualTree)->GetComponent<Plumvale2::Tree::VisualTree>();
    // The first second fills the pool with what the swipes ask for.
    for (int frame = 0; frame < 60; ++frame) Frame();
  }
  ~FullTreeScene() { world.harness.Quit(); }

  void KeepRaining() {
    auto* rain = world.economy->PowerRainController();
    if (rain->GetPowerRainState() == PowerRainState::Raining) return;
    for (int i = 0; i < 100000 && rain->GetPowerRainState() != PowerRainState::Ready; ++i) rain->UpdatePowerRainCharge();
    rain->MakeRain();
  }

  // A finger going back and forth across the screen at the lowest branches of the view, 20
  // frames a way.
  void Frame() {
    const float x = 40 + 1000 * ((frame % 40 < 20) ? frame % 20 : 20 - frame % 20) / 20.0f;
    const engine::Vector2 at{x, 700};
    if (frame == 0)
      engine::Input::InjectPointerDown(0, at);
    else
      engine::Input::InjectPointerMove(0, at);
    ++frame;
    world.harness.Step();
    benchmark::DoNotOptimize(engine::DrawList::Build());
  }

  // Branch touches so far, to show that the finger does cross the tree.
  long Touches() const { return touches; }

  plumtest::GameSceneTestWorld world{plumtest::TestEnvironment::Workers::Free};
  Plumvale2::Tree::VisualTree* tree = nullptr;
  long frame = 0;
  long touches = 0;
  std::vector<engine::Subscription> subscriptions;
};

void BM_GameSceneFrameFullTree(benchmark::State& state) {
  FullTreeScene scene;
  const long touchesBefore = scene.Touches();
  for (auto _ : state) {
    scene.Frame();
    state.PauseTiming();
    scene.KeepRaining();
    state.ResumeTiming();
  }
  state.counters["tiers"] = static_cast<double>(scene.world.economy->GetActiveTiers().size());
  state.counters["branches"] = static_cast<double>(scene.world.economy->GetActiveBranches().size());
  state.counters["touches"] = static_cast<double>(scene.Touches() - touchesBefore);
}
BENCHMARK(BM_GameSceneFrameFullTree)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// ClearTree and InstantiateTree, as a stage transition runs them; the frame that frees the old
// pieces is not counted.
void BM_StageTransitionRebuild(benchmark::State& state) {
  FullTreeScene scene;
  for (auto _ : state) {
    scene.tree->ClearTree();
    scene.tree->InstantiateTree();
    state.PauseTiming();
    scene.world.harness.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StageTransitionRebuild)->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
