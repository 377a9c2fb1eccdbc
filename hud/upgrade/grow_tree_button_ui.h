#pragma once

#include <string>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/text.h"

namespace Plumvale2::GameEconomy::UI {

namespace Animations {
struct GrowTreeButtonAnimations {
  static constexpr const char* LOCKED_ANIMATION = "Locked";
  static constexpr const char* UNLOCKED_ANIMATION = "Unlocked";
};
}  // namespace Animations

// The upgrade panel's button at the top of the tree that activates the next branch: its price,
// the quest rank the branch needs, and the locked or unlocked look. A pooled copy, like the branch
// buttons: deactivation clears OnGrowTreeCallback.
class GrowTreeButtonUI : public engine::Component {
 public:
  engine::Handle<engine::Button> GrowTreeButton;
  engine::Handle<engine::Text> Text;  // the price
  engine::Handle<engine::Text> TreeRankToUnlock;
  engine::Handle<engine::Animator> GrowButtonAnimator;
  engine::Event<> OnGrowTreeCallback;

  // Unlocked: the "Unlocked" look, interactable exactly when affordable; locked: the "Locked"
  // look and never interactable.
  void UpdateState(const std::string& price, bool affordable, bool unlocked, int rankNeeded);
  void SetButtonTexts(const std::string& price, int rankNeeded);
  void LockButton();
  void UnlockButton();
  void SetInteractable(bool interactable);

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Show(const char* trigger, const char* other);

  engine::Subscription click;
};

}  // namespace Plumvale2::GameEconomy::UI
