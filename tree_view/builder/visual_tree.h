#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/vector.h"
#include "tree_view/builder/visual_trunks.h"

namespace engine {
class GameObject;
}
namespace GameEconomy {
class IGameEconomyController;
}
namespace Plumvale2 {
class PlumvaleUI;
}
namespace Plumvale2::Fx {
class CameraScroller;
}

namespace Plumvale2::Tree {

class TreeTier;
class VisualTreeController;
class VisualTreeTop;
class VisualTrunk;

// The tree on screen, built from the economy's model: per tier a root, the trunk pieces and
// branch views level by level, a tree top, and a status bar per branch on the world canvas. Each
// piece stands where the one before ends. It grows with the economy's OnUpgradeTree; the stage
// and tier transitions are its controller's.
class VisualTree : public engine::Component {
 public:
  static constexpr const char* kStatusBarHolder = "treeProductionStatusUI";

  // Null: the IGameEconomyController of the service locator, when the tree starts.
  explicit VisualTree(std::shared_ptr<::GameEconomy::IGameEconomyController> economy = nullptr);

  // The scene's wiring.
  engine::Handle<PlumvaleUI> PlumvaleUi;
  engine::Handle<Fx::CameraScroller> cameraScroller;
  engine::Handle<VisualTreeController> visualTreeController;

  // The economy's OnUpgradeTree: GrowCurrentTier, unless a transition waits to rebuild (its
  // rebuild shows the grow).
  void UpgradeTree();
  // The current stage's new level of the current tier, animated, and the top glides to its end;
  // a tier not yet shown gets its root and every level up to its stage's, each animated.
  void GrowCurrentTier();
  // Every active tier from scratch, without animation.
  void InstantiateTree();
  // Every piece destroyed (fruit hanging on the branches back to the pool first); the next build
  // starts like the first.
  void ClearTree();

  // The tier's index among the economy's active tiers; -1 when absent.
  static int GetTreeTierIndex(const ::GameEconomy::IGameEconomyController& economy, const TreeTier* tier);

  // What stands, for the scene's callers and tests.
  VisualTrunk* Root(const TreeTier* tier) const;
  VisualTreeTop* TreeTop(const TreeTier* tier) const;
  std::vector<VisualTrunk*> Pieces(const TreeTier* tier) const;
  engine::GameObject* StatusBarHolder() const { return treeProductionStatusUI.Get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void InstantiateTier(const std::shared_ptr<TreeTier>& tier);
  void InstantiateByLevel(const std::shared_ptr<TreeTier>& tier, int level, bool shouldAnimate, int stageId);
  void InstantiateTreeTop(const std::shared_ptr<TreeTier>& tier);
  engine::Vector3 BasePosition() const;

  std::shared_ptr<::GameEconomy::IGameEconomyController> gameEconomyController;
  std::map<const TreeTier*, engine::Handle<VisualTrunk>> roots;
  std::map<const TreeTier*, engine::Handle<VisualTreeTop>> treeTop;
  std::map<const TreeTier*, VisualTrunks> trunksPerTier;
  engine::Vector3 treeTopPosition;
  const TreeTier* currentTreeTier = nullptr;
  engine::Handle<engine::GameObject> treeProductionStatusUI;
  engine::Subscription upgradeTree;
};

}  // namespace Plumvale2::Tree
