/*
 * Runs stage and tier changes one at a time, as a coroutine that works through a queue. The
 * economy's events reach Enqueue, which starts Run unless it is already going; Run then takes each
 * entry through Begin, a wait, Rebuild, a second wait and Finish. Setup must come first, since it
 * supplies the camera, the tree and the economy.
 */
#include "tree_view/builder/visual_tree_controller.h"

#include "economy/i_game_economy_controller.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "startup/coroutine_manager.h"
#include "tree_view/builder/visual_tree.h"
#include "tree_view/camera_scroller.h"

namespace Plumvale2::Tree {

void VisualTreeController::Setup(Fx::CameraScroller* scroller, VisualTree* tree,
                                 std::shared_ptr<::GameEconomy::IGameEconomyController> economy) {
  cameraScroller = scroller;
  visualTree = tree;
  gameEconomyController = std::move(economy);
  if (!gameEconomyController) return;
  const engine::Handle<VisualTreeController> self(this);
  upgradeStage = gameEconomyController->OnUpgradeStage().Add([self](int stageId) {
    if (auto* controller = self.Get()) controller->UpgradeTreeStage(stageId);
  });
  upgradeTier = gameEconomyController->OnUpgradeTier().Add([self] {
    if (auto* controller = self.Get()) controller->UpgradeTreeTier();
  });
}

void VisualTreeController::OnDestroy() {
  upgradeStage.Reset();
  upgradeTier.Reset();
  pending.clear();
}

void VisualTreeController::UpgradeTreeStage(int stageId) { Enqueue({false, stageId}); }
void VisualTreeController::UpgradeTreeTier() { Enqueue({true, 0}); }

// A change that comes during a transition's waits waits its turn: two at once would rebuild
// twice over each other and report twice.
void VisualTreeController::Enqueue(Transition transition) {
  // Queued before the test, so a loop already running picks the entry up when it comes round.
  pending.push_back(transition);
  if (running) return;
  CoroutineManager* host = CoroutineManager::Instance();
  if (host == nullptr) {
    // With no host nothing would ever empty the queue, and IsTransitionPending would stay true and
    // stop the tree's normal growth.
    pending.clear();
    return;
  }
  // Set before Start, so that a routine ending inside that call is not marked as running
  // afterwards.
  running = true;
  const engine::Handle<VisualTreeController> self(this);
  host->Routines().Start([self](std::stop_token token) { return Run(self, token); });
}

// Static and given a handle, because the routine lives on the CoroutineManager and the controller
// may be destroyed during a wait. That is why the handle is tested again after each co_await.
engine::Task<void> VisualTreeController::Run(engine::Handle<VisualTreeController> self, std::stop_token token) {
  // Whatever ends the routine (the last transition, the host going), the next change starts anew.
  struct Done {
    engine::Handle<VisualTreeController> self;
    ~Done() {
      if (auto* controller = self.Get()) controller->running = false;
    }
  } done{self};
  while (self.Get() != nullptr && !self->pending.empty()) {
    const Transition transition = self->pending.front();
    self->pending.pop_front();
    self->Begin(transition);
    const double cameraDelay = self->UpgradeTreeOnCameraDelay;
    co_await engine::Delay(cameraDelay, engine::TimeKind::Scaled, token);
    if (self.Get() == nullptr) co_return;
    self->Rebuild(transition);
    const double finishDelay = self->FinishAfterUpgradeDelay;
    co_await engine::Delay(finishDelay, engine::TimeKind::Scaled, token);
    if (self.Get() == nullptr) co_return;
    self->Finish();
  }
}

void VisualTreeController::Begin(const Transition& transition) {
  Fx::CameraScroller* scroller = cameraScroller.Get();
  // Without a camera only its effect is skipped; the waits, the rebuild and the report still
  // follow.
  if (scroller == nullptr) return;
  if (transition.tier)
    scroller->UpgradeTier();
  else
    scroller->UpgradeStage(transition.stageId);
}

void VisualTreeController::Rebuild(const Transition& transition) {
  VisualTree* tree = visualTree.Get();
  if (tree == nullptr) return;
  if (transition.tier) {
    // A new tier is added on top of what stands, whereas a new stage changes the templates of
    // pieces already shown, so those must be cleared first.
    tree->GrowCurrentTier();
  } else {
    tree->ClearTree();
    tree->InstantiateTree();
  }
}

void VisualTreeController::Finish() {
  if (!gameEconomyController) return;
  // A copy: the callback may set another.
  const auto finished = gameEconomyController->OnUpgradeTreeFinished();
  if (finished) finished();
}

}  // namespace Plumvale2::Tree
