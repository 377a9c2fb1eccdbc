/*
 * Builds an animation state graph through chained calls and answers lookups by name. The
 * controller's adders append to its containers and return either the controller, so building can
 * go on, or the new transition, whose own methods then add conditions to it. State names given to
 * transitions or as the default are stored as plain strings without a check, so a state may be
 * named before it is added. Lookups scan in the order added and return null for a name that is not
 * there.
 */
#include "engine/animator_controller.h"

#include "engine/log.h"

namespace engine {

AnimatorTransition& AnimatorTransition::If(std::string parameter) {
  conditions.push_back({AnimatorCondition::Mode::If, std::move(parameter), 0});
  return *this;
}

AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
  conditions.push_back({AnimatorCondition::Mode::IfNot, std::move(parameter), 0});
  return *this;
}

// The int shares the float threshold with the other modes, so it is exact only up to 16777216 in
// size; 16777217 would be stored as 16777216.
AnimatorTransition& AnimatorTransition::Equals(std::string parameter, int value) {
  conditions.push_back({AnimatorCondition::Mode::Equals, std::move(parameter), static_cast<float>(value)});
  return *this;
}

AnimatorTransition& AnimatorTransition::NotEqual(std::string parameter, int value) {
  conditions.push_back({AnimatorCondition::Mode::NotEqual, std::move(parameter), static_cast<float>(value)});
  return *this;
}

AnimatorTransition& AnimatorTransition::Greater(std::string parameter, float value) {
  conditions.push_back({AnimatorCondition::Mode::Greater, std::move(parameter), value});
  return *this;
}

AnimatorTransition& AnimatorTransition::Less(std::string parameter, float value) {
  conditions.push_back({AnimatorCondition::Mode::Less, std::move(parameter), value});
  return *this;
}

// The flag is needed because exitTime already defaults to 1 and so cannot show by itself that an
// exit time was asked for.
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
  // A second declaration is logged and dropped, so the first type and default stay in force and
  // the chain goes on.
  if (FindParameter(name) != nullptr) {
    Log::Error("AnimatorController: parameter '" + name + "' is declared twice");
    return *this;
  }
  // This is a vector, so adding a parameter may move the others and invalidate pointers from
  // FindParameter.
  parameters_.push_back({std::move(name), type, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
  if (FindState(name) != nullptr) {
    Log::Error("AnimatorController: state '" + name + "' is declared twice");
    return *this;
  }
  // Must come before the next line moves the name away. Testing defaultState_ too keeps a choice
  // made with SetDefaultState before the first state was added.
  if (states_.empty() && defaultState_.empty()) defaultState_ = name;
  states_.push_back({std::move(name), std::move(clip), speed});
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
  defaultState_ = std::move(name);
  return *this;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  // An empty source means any state, so the transition goes into the list that is checked first.
  if (from.empty()) return AddAnyStateTransition(std::move(to));
  AnimatorTransition& t = stateTransitions_.emplace_back();
  t.from = std::move(from);
  t.to = std::move(to);
  return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
  AnimatorTransition& t = anyStateTransitions_.emplace_back();
  t.to = std::move(to);
  return t;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

// Null when there are no states or the default name matches none of them.
const AnimatorState* AnimatorController::DefaultState() const { return FindState(defaultState_); }

}  // namespace engine
