#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0;  // a bool or an int default as a number
};

struct AnimatorCondition {
  enum class Mode {
    If,     // a bool is true, a trigger is set
    IfNot,  // a bool is false
    Greater,
    Less,
    Equals,  // ints
    NotEqual,
  };
  Mode mode = Mode::If;
  std::string parameter;
  float threshold = 0;
};

// From a state (or from any state) to another when all conditions hold, and, with an exit time,
// once the state's normalized time has reached it. Transitions are instant. Triggers that a
// transition's conditions use are consumed when it is taken.
struct AnimatorTransition {
  std::string from;  // empty: any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  // For any-state transitions: whether one may re-enter the state it leads to.
  bool canTransitionToSelf = false;

  AnimatorTransition& If(std::string parameter);
  AnimatorTransition& IfNot(std::string parameter);
  AnimatorTransition& Equals(std::string parameter, int value);
  AnimatorTransition& NotEqual(std::string parameter, int value);
  AnimatorTransition& Greater(std::string parameter, float value);
  AnimatorTransition& Less(std::string parameter, float value);
  AnimatorTransition& ExitTime(float normalizedTime);
  AnimatorTransition& ToSelf(bool allowed = true);
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: a state that shows nothing
  float speed = 1;
};

// The graph an Animator runs: parameters with defaults, states, transitions and the default
// state (the first added unless set). Shared by every animator that uses it; build it before
// handing it over.
class AnimatorController {
 public:
  AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
  AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1);
  AnimatorController& SetDefaultState(std::string name);
  // Stable references: chain conditions onto the result.
  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorTransition& AddAnyStateTransition(std::string to);

  const AnimatorParameter* FindParameter(std::string_view name) const;
  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorState* DefaultState() const;
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::deque<AnimatorState>& States() const { return states_; }
  // Checked in this order: any-state transitions, then those of the current state, each in the
  // order added.
  const std::deque<AnimatorTransition>& AnyStateTransitions() const { return anyStateTransitions_; }
  const std::deque<AnimatorTransition>& StateTransitions() const { return stateTransitions_; }

 private:
  std::vector<AnimatorParameter> parameters_;
  std::deque<AnimatorState> states_;
  // Deques, as appending keeps references to earlier elements valid.
  std::deque<AnimatorTransition> anyStateTransitions_;
  std::deque<AnimatorTransition> stateTransitions_;
  std::string defaultState_;
};

}  // namespace engine
