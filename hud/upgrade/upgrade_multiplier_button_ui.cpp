/*
 * Steps a button through the purchase quantities and reports each step. A click runs
 * ChangeMultiplierState, which picks the successor of currentState and passes it to SetMultiplier
 * to store and show. ChangedMultiplierState is invoked last, so a listener that reads CurrentState
 * already sees the new value. SetMultiplier called directly does not raise the event.
 */
#include "hud/upgrade/upgrade_multiplier_button_ui.h"

#include <stdexcept>
#include <string>

namespace Plumvale2::GameEconomy::UI {

using State = ::GameEconomy::UpgradeMultiplierState;

namespace {

// Being noreturn, it lets the switches end in a default without a value to return.
[[noreturn]] void OutOfRange(const char* name, State state) {
  throw std::out_of_range(std::string(name) + ": not a multiplier state of the cycle: " +
                          std::to_string(static_cast<int>(state)));
}

}  // namespace

const char* UpgradeMultiplierButtonUI::LabelKey(State state) {
  switch (state) {
    case State::Single: return "upgrade_max_bt_01";
    case State::Five: return "upgrade_max_bt_02";
    case State::Ten: return "upgrade_max_bt_03";
    case State::TwentyFive: return "upgrade_max_bt_max";
    default: OutOfRange("state", state);
  }
}

const char* UpgradeMultiplierButtonUI::AnimatorTrigger(State state) {
  switch (state) {
    case State::Single: return "Multiplier_1x";
    case State::Five: return "Multiplier_10x";
    case State::Ten: return "Multiplier_50x";
    case State::TwentyFive: return "Multiplier_Max";
    default: OutOfRange("state", state);
  }
}

void UpgradeMultiplierButtonUI::Awake() {
  if (auto* button = Button.Get()) click = button->onClick.Add([this] { ChangeMultiplierState(); });
  if (auto* label = ButtonText.Get()) label->SetKey(LabelKey(State::Single));
}

void UpgradeMultiplierButtonUI::OnDestroy() {
  click.Reset();
  ChangedMultiplierState.Clear();
}

void UpgradeMultiplierButtonUI::SetMultiplier(State state) {
  // Max has no label key or trigger, so LabelKey would throw for it; the stored state and the look
  // stay as they were.
  if (state == State::Max) return;
  // Looked up before currentState is written, so a throw leaves the old state in place.
  const char* key = LabelKey(state);  // throws for a value outside the enumeration
  currentState = state;
  if (auto* label = ButtonText.Get()) label->SetKey(key);
  if (auto* animator = MultiplierAnimator.Get()) animator->SetTrigger(AnimatorTrigger(state));
}

void UpgradeMultiplierButtonUI::ChangeMultiplierState() {
  State next;
  switch (currentState) {
    case State::Single: next = State::Five; break;
    case State::Five: next = State::Ten; break;
    case State::Ten: next = State::TwentyFive; break;
    // The cycle wraps here: 25 is followed by 1.
    case State::TwentyFive:
    case State::Max: next = State::Single; break;
    default: OutOfRange("currentState", currentState);
  }
  SetMultiplier(next);
  ChangedMultiplierState.Invoke(next);
}

}  // namespace Plumvale2::GameEconomy::UI
