#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/animator_controller.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/runtime.h"

namespace engine {

class GameObject;

enum class AnimatorUpdateMode {
  Normal,        // scaled time
  UnscaledTime,  // on while the time scale is 0
};

// One call that set or reset a parameter, or Play; the animator keeps them in order for tests.
struct AnimatorCall {
  std::string method;     // "SetTrigger", "ResetTrigger", "SetBool", "SetInteger", "SetFloat", "Play"
  std::string parameter;  // the parameter, or the state for Play
  std::string value;      // "true"/"false", the number; empty for triggers; Play: the normalized time
  bool operator==(const AnimatorCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const AnimatorCall& call);

// Runs an AnimatorController on its object, in the frame's tween phase while it is enabled on
// an active object. A tick: a state asked for with Play is entered (or the default state, at
// first); otherwise the first transition whose conditions hold is taken; the state's time
// advances, its clip's tracks are written and the events it passed fire; then one more
// transition may be taken (an exit time reached, a trigger set by an event). Entering a state
// fires its events at the start time. Events go to AnimationEvents() and to every component of
// the object implementing IAnimationEventReceiver.
//
// Parameters not declared by the controller are created by their first setter (with a warning
// when there is a controller). Turning the object off and on again resets the parameters to
// their defaults and the state to the default state, as the engine the game was made for does.
class Animator : public Component {
 public:
  explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  // A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  void SetInteger(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  // For a trigger: whether it is set.
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;

  // Enters the state at the next tick, at `normalizedTime` of its clip.
  void Play(const std::string& stateName, float normalizedTime = 0);
  // The current state (the default state before the first tick); empty without a controller.
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
  // Time in the state over its clip's length: past 1 once a clip has played through.
  float NormalizedTime() const;

  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  Event<const AnimationEvent&>& AnimationEvents() { return animationEvents_; }

  const std::vector<AnimatorCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float number = 0;
    int integer = 0;
    bool flag = false;
  };

  void Record(std::string method, const std::string& parameter, std::string value);
  // The parameter to write, or null after a warning when it has another type.
  Value* Writable(const std::string& name, AnimatorParameterType type);
  void ResetParameters();

  void Tick();
  const AnimatorTransition* FindTransition() const;
  bool Holds(const AnimatorCondition& condition) const;
  bool ReachedExitTime(float exitTime) const;
  void Take(const AnimatorTransition& transition);
  void Enter(const AnimatorState* state, double time);
  void Advance(double seconds);
  void ApplyTracks(const AnimationClip& clip, double time);
  void FireEvents(const std::shared_ptr<const AnimationClip>& clip, double from, double to, bool inclusive);
  GameObject* Resolve(const std::string& path) const;
  void WarnOnce(const std::string& key, const std::string& message);

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, Value, std::less<>> parameters_;
  const AnimatorState* state_ = nullptr;  // null until the first tick
  double stateTime_ = 0;
  bool startPending_ = false;  // the next advance also fires events at the state's start time
  std::uint64_t entries_ = 0;  // counts state entries, so an event handler's Play is noticed
  std::optional<std::pair<std::string, float>> pendingPlay_;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  float speed_ = 1;
  bool wasDisabled_ = false;

  Event<const AnimationEvent&> animationEvents_;
  std::vector<AnimatorCall> calls_;
  std::set<std::string> warned_;

  Runtime* hookRuntime_ = nullptr;
  Runtime::HookId hookId_ = 0;
};

}  // namespace engine
