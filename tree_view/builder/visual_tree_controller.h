#pragma once

#include <deque>
#include <memory>
#include <stop_token>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/task.h"

namespace GameEconomy {
class IGameEconomyController;
}
namespace Plumvale2::Fx {
class CameraScroller;
}

namespace Plumvale2::Tree {

class VisualTree;

// The two long transitions of the tree: to the next stage (the camera's flash, a wait, the whole
// tree rebuilt with the new stage's pieces, a wait) and to the next tier (the same with the new
// tier grown on top). Each ends with the economy's OnUpgradeTreeFinished. They run on the
// CoroutineManager; one that comes while another runs waits for it.
class VisualTreeController : public engine::Component {
 public:
  // Seconds of game time.
  float UpgradeTreeOnCameraDelay = 0;
  float FinishAfterUpgradeDelay = 0;

  // Keeps the three and follows the economy's OnUpgradeStage and OnUpgradeTier.
  void Setup(Fx::CameraScroller* cameraScroller, VisualTree* visualTree,
             std::shared_ptr<::GameEconomy::IGameEconomyController> economy);

  void UpgradeTreeStage(int stageId);
  void UpgradeTreeTier();
  // A transition runs or waits.
  bool IsTransitionPending() const { return running || !pending.empty(); }

 protected:
  void OnDestroy() override;

 private:
  struct Transition {
    bool tier = false;
    int stageId = 0;
  };
  void Enqueue(Transition transition);
  static engine::Task<void> Run(engine::Handle<VisualTreeController> self, std::stop_token token);
  void Begin(const Transition& transition);
  void Rebuild(const Transition& transition);
  void Finish();

  engine::Handle<Fx::CameraScroller> cameraScroller;
  engine::Handle<VisualTree> visualTree;
  std::shared_ptr<::GameEconomy::IGameEconomyController> gameEconomyController;
  std::deque<Transition> pending;
  bool running = false;
  engine::Subscription upgradeStage, upgradeTier;
};

}  // namespace Plumvale2::Tree
