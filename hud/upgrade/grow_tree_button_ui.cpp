/*
 * Turns price, affordability and unlock state into the button's texts, look and clickability, and
 * forwards its clicks to OnGrowTreeCallback. UpdateState sets the look and the interactable state,
 * then writes the texts in both cases. The click subscription made in Awake is held until
 * OnDestroy, while the callbacks of outside listeners are dropped at each OnDisable.
 */
#include "hud/upgrade/grow_tree_button_ui.h"

#include "engine/text_format.h"

namespace Plumvale2::GameEconomy::UI {

using Animations::GrowTreeButtonAnimations;

void GrowTreeButtonUI::Awake() {
  // The event is invoked at click time, so callbacks added after Awake are reached too.
  if (auto* button = GrowTreeButton.Get()) click = button->onClick.Add([this] { OnGrowTreeCallback.Invoke(); });
}

// The click subscription stays, so a reused button needs only a new callback.
void GrowTreeButtonUI::OnDisable() { OnGrowTreeCallback.Clear(); }

void GrowTreeButtonUI::OnDestroy() {
  click.Reset();
  OnGrowTreeCallback.Clear();
}

void GrowTreeButtonUI::UpdateState(const std::string& price, bool affordable, bool unlocked, int rankNeeded) {
  if (unlocked) {
    UnlockButton();
    SetInteractable(affordable);
  } else {
    LockButton();
    SetInteractable(false);
  }
  SetButtonTexts(price, rankNeeded);
}

void GrowTreeButtonUI::SetButtonTexts(const std::string& price, int rankNeeded) {
  if (auto* text = Text.Get()) text->SetText(price);
  if (auto* text = TreeRankToUnlock.Get()) text->SetText(engine::Format("{0}", rankNeeded));
}

void GrowTreeButtonUI::LockButton() {
  Show(GrowTreeButtonAnimations::LOCKED_ANIMATION, GrowTreeButtonAnimations::UNLOCKED_ANIMATION);
}

void GrowTreeButtonUI::UnlockButton() {
  Show(GrowTreeButtonAnimations::UNLOCKED_ANIMATION, GrowTreeButtonAnimations::LOCKED_ANIMATION);
}

void GrowTreeButtonUI::Show(const char* trigger, const char* other) {
  auto* animator = GrowButtonAnimator.Get();
  if (animator == nullptr) return;
  // A refresh before the animator ticked must not leave the other look's trigger pending.
  animator->ResetTrigger(other);
  animator->SetTrigger(trigger);
}

void GrowTreeButtonUI::SetInteractable(bool interactable) {
  if (auto* button = GrowTreeButton.Get()) button->SetInteractable(interactable);
}

}  // namespace Plumvale2::GameEconomy::UI
