#pragma once

#include <functional>
#include <memory>
#include <string>

#include "economy/branch_product_config.h"
#include "economy/i_branch_product_view.h"
#include "engine/animation_event_receiver.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"

namespace engine {
class Animator;
class Collider2D;
class GameObject;
class Rigidbody2D;
class Text;
}  // namespace engine
namespace KxAudioService {
class IAudioService;
}
namespace Plumvale2::Input {
class TouchReceiver;
}

namespace Plumvale2::Tree {

// One fruit hanging in a branch's slot, a copy from the object pool. It falls when the fruit is
// dropped, shows its "+1" and collects itself; the end of the collect animation sends it back to
// the pool. Its collider (on an object of its own) is on only while it falls, so a falling fruit
// stops the touch ray and cools its receiver down.
class VisualBranchProduct : public engine::Component,
                            public IBranchProductView,
                            public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* Fall = "Fall";
  static constexpr const char* CollectTrigger = "Collect";
  static constexpr const char* ResetTrigger = "Reset";

  // Set by the template.
  engine::Handle<engine::GameObject> Collider;
  std::string ProductProfitText;  // template of the "+1" text
  engine::Handle<engine::Text> multiplier;
  engine::Handle<engine::GameObject> stackedProducts;
  engine::Handle<Input::TouchReceiver> touchReceiver;
  engine::Handle<engine::Rigidbody2D> rb;
  // Run once by the next touch, then cleared; the game sets none.
  std::function<void()> OnReceiveTouch;

  void Init(std::shared_ptr<const BranchProductConfig> config, int stackedAmount);
  void StackAmount(int amount);

  // IBranchProductView
  void Drop() override;
  void DisplayGeneratedProfit(double profit) override;
  void Collect() override;

  // Back to the pool, after Reset.
  void Destroy();
  // Takes the touch handler off its receiver and switches the collider off.
  void Reset();

  void OnAnimationEvent(const engine::AnimationEvent& event) override;

  const BranchProductConfig* ProductConfig() const { return productConfig.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void HandleTouch();
  void SetColliderOn(bool on);

  engine::Handle<engine::Animator> animator;
  std::shared_ptr<KxAudioService::IAudioService> audioService;
  std::shared_ptr<const BranchProductConfig> productConfig;
};

}  // namespace Plumvale2::Tree
