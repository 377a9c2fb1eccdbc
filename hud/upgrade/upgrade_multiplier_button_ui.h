#pragma once

#include "economy/upgrade_multiplier_state.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "localization/text_localize.h"

namespace Plumvale2::GameEconomy::UI {

// The quantity bought per click: each click moves 1 → 5 → 10 → 25 → 1 and tells the panel.
// Max (as many as the money buys) is never reached by clicking.
class UpgradeMultiplierButtonUI : public engine::Component {
 public:
  engine::Handle<engine::Button> Button;
  engine::Handle<KorvixGames::VellumLocalization::UI::TextLocalize> ButtonText;
  engine::Handle<engine::Animator> MultiplierAnimator;
  engine::Event<::GameEconomy::UpgradeMultiplierState> ChangedMultiplierState;

  // Stores the state and shows its label and look; Max changes nothing. std::out_of_range
  // naming "state" for a value outside the enumeration.
  void SetMultiplier(::GameEconomy::UpgradeMultiplierState state);
  // The click: the next state of the cycle, shown, then ChangedMultiplierState.
  void ChangeMultiplierState();
  ::GameEconomy::UpgradeMultiplierState CurrentState() const { return currentState; }

  // The label key and the animator trigger of a state of the cycle.
  static const char* LabelKey(::GameEconomy::UpgradeMultiplierState state);
  static const char* AnimatorTrigger(::GameEconomy::UpgradeMultiplierState state);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  ::GameEconomy::UpgradeMultiplierState currentState = ::GameEconomy::UpgradeMultiplierState::Single;
  engine::Subscription click;
};

}  // namespace Plumvale2::GameEconomy::UI
