#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/branch_product_config.h"
#include "economy/i_branch_view.h"
#include "engine/component.h"
#include "engine/finger.h"
#include "engine/handle.h"
#include "engine/vector.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace Plumvale2::Input {
class TouchReceiver;
}

namespace Plumvale2::Tree {

class BranchParticleSpawner;
class IBranchProductStatusView;

// A branch on screen: it hands the touches of its receiver to the economy's branch, remembers
// where the finger was, plays the money the branch asks for there, and hangs the branch's fruit in
// its slots. Texts and fruit come from the object pool; what the pool cannot give is skipped.
class VisualBranch : public engine::Component, public IBranchView {
 public:
  // The template's parts.
  engine::Handle<Input::TouchReceiver> TouchReceiver;
  engine::Handle<engine::GameObject> UpgradeButtonPosition;
  engine::Handle<BranchParticleSpawner> ParticleSpawner;
  std::vector<engine::Handle<engine::GameObject>> productsSlotsPositions;
  std::string CurrencyAddedFeedbackPrefab;
  // Set by the tree view builder.
  std::string ProfitFeedbackPrefab;
  int TierIndex = -1;

  // IBranchView
  void SetOnReceiveTouch(std::function<void()> action) override { OnReceiveTouch = std::move(action); }
  void SetOnClearTree(std::function<void()> action) override { OnClearTree = std::move(action); }
  void SetBranchProductStatusUI(engine::Handle<IBranchProductStatusView> statusBar) override {
    BranchProductStatusUI = statusBar;
  }
  void SetProductConfig(std::shared_ptr<const BranchProductConfig> config) override { ProductConfig = std::move(config); }
  engine::Vector3 GetUpgradeButtonPosition() const override;
  void TriggerFXCurrencyFeedback(double amount) override;
  void TriggerFXCurrencyAddedFeedback(double amount) override;
  void InitProductSlots(const std::vector<std::shared_ptr<BranchProduct>>& products) override;
  void AddNewProduct(const std::shared_ptr<IBranchProduct>& product) override;

  void PlayInAnimation();
  void PlayIdleAnimation();

  // Sends the fruit hanging in the slots back to the pool; the tree view calls it before it
  // destroys the branch, as they are pool copies.
  void ReturnProductsToPool();

  // The touch: where the finger was, the branch's action, the shake.
  void HandleTouch(const engine::Finger& finger);

  // Where money shows: the last touch, or the branch itself until it is first touched.
  engine::Vector2 LastTouchPositionAtWorld() const;
  engine::Vector3 LastTouchPosition() const { return lastTouchPosition; }

  std::function<void()> OnReceiveTouch;
  std::function<void()> OnClearTree;
  engine::Handle<IBranchProductStatusView> BranchProductStatusUI;
  std::shared_ptr<const BranchProductConfig> ProductConfig;

 protected:
  void Awake() override;
  void Start() override;

  // Sets the view's own trigger; null animator: nothing.
  void SetTrigger(const char* trigger);
  // Branches on the left of their trunk show mirrored (a tree top stays as drawn).
  void FaceOutwards() const;
  bool facesOutwards = true;

 private:
  void PlaceProduct(engine::GameObject& slot, IBranchProduct& product);

  engine::Handle<engine::Animator> animator;
  bool touched = false;
  engine::Vector2 lastTouchPositionAtWorld;
  engine::Vector3 lastTouchPosition;
};

}  // namespace Plumvale2::Tree
