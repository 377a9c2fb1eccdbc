/*
 * Plays the clips of a controller's states on a game object and its children. While the component
 * is enabled, a runtime hook calls Tick, which enters a requested or default state or takes a
 * ready transition, advances the state's time, writes the clip's tracks and then fires the events
 * passed. Setters only change parameters and Play only queues a request, so a new state is entered
 * in Tick. Event handlers may call back into the animator in the middle of a tick, which is why
 * its state is checked again after they run.
 */
#include "engine/animator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "engine/alpha_target.h"
#include "engine/animation_event_receiver.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {
namespace {

// Loops of a looping clip whose events one tick may fire; a longer tick drops the rest.
constexpr int kMaxEventLoops = 100;
// Clip times are floats and state times sums of frame times; closer than this is the same time.
constexpr double kTimeEpsilon = 1e-5;

// Gives the shortest text that reads back as the same float, whatever the locale. to_chars writes
// no terminating zero, so the end comes from its result.
std::string NumberText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

}  // namespace

// Prints SetBool(Open, true), or SetTrigger(Open) when there is no value.
std::ostream& operator<<(std::ostream& out, const AnimatorCall& call) {
  return out << call.method << "(" << call.parameter << (call.value.empty() ? "" : ", " + call.value) << ")";
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // The state came from the old controller and must go with it. The next Tick enters the new
  // controller's default state.
  state_ = nullptr;
  pendingPlay_.reset();
  ResetParameters();
}

void Animator::ResetParameters() {
  parameters_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->Parameters()) {
    Value v;
    v.type = p.type;
    v.number = p.defaultValue;
    // The default fills each representation, so 2.7 on an Int parameter reads as integer 2. A
    // trigger starts unset whatever its default.
    v.integer = static_cast<int>(p.defaultValue);
    v.flag = p.type != AnimatorParameterType::Trigger && p.defaultValue != 0;
    parameters_[p.name] = v;
  }
}

void Animator::Record(std::string method, const std::string& parameter, std::string value) {
  calls_.push_back(AnimatorCall{std::move(method), parameter, std::move(value)});
}

// Finds the parameter to write. An unknown name is created with the requested type, so a value set
// without a controller can be read back, though setting a controller clears it. A type mismatch
// gives null, and the caller then leaves the value as it was.
Animator::Value* Animator::Writable(const std::string& name, AnimatorParameterType type) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    if (controller_) WarnOnce("param:" + name, "Animator: parameter '" + name + "' does not exist");
    Value v;
    v.type = type;
    return &parameters_.emplace(name, v).first->second;
  }
  if (it->second.type != type) {
    WarnOnce("type:" + name, std::string("Animator: parameter '") + name + "' is a " + TypeName(it->second.type) +
                                 ", not a " + TypeName(type));
    return nullptr;
  }
  return &it->second;
}

void Animator::SetTrigger(const std::string& name) {
  // Recorded before the lookup, so a call refused for its type is in the list too; the other
  // setters do the same.
  Record("SetTrigger", name, "");
  if (Value* v = Writable(name, AnimatorParameterType::Trigger)) v->flag = true;
}

void Animator::ResetTrigger(const std::string& name) {
  Record("ResetTrigger", name, "");
  if (Value* v = Writable(name, AnimatorParameterType::Trigger)) v->flag = false;
}

void Animator::SetBool(const std::string& name, bool value) {
  Record("SetBool", name, value ? "true" : "false");
  if (Value* v = Writable(name, AnimatorParameterType::Bool)) v->flag = value;
}

void Animator::SetInteger(const std::string& name, int value) {
  Record("SetInteger", name, std::to_string(value));
  if (Value* v = Writable(name, AnimatorParameterType::Int)) v->integer = value;
}

void Animator::SetFloat(const std::string& name, float value) {
  Record("SetFloat", name, NumberText(value));
  if (Value* v = Writable(name, AnimatorParameterType::Float)) v->number = value;
}

// Reads the flag of whatever type the parameter has; a missing one is false.
bool Animator::GetBool(std::string_view name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second.flag;
}

int Animator::GetInteger(std::string_view name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() ? it->second.integer : 0;
}

float Animator::GetFloat(std::string_view name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() ? it->second.number : 0;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  Record("Play", stateName, NumberText(normalizedTime));
  // Kept until the next Tick, which also checks the name. A second Play before then replaces the
  // first.
  pendingPlay_ = std::make_pair(stateName, normalizedTime);
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  // Before the first Tick, answers the default state.
  const AnimatorState* state = state_ ? state_ : (controller_ ? controller_->DefaultState() : nullptr);
  return state ? state->name : none;
}

float Animator::NormalizedTime() const {
  if (!state_) return 0;
  const float d = state_->clip ? state_->clip->Duration() : 0;
  // State time does not wrap, so a looping clip goes past 1: 3 s into a 2 s clip gives 1.5. A
  // state without a clip or length counts as finished.
  return d > 0 ? static_cast<float>(stateTime_ / d) : 1.0f;
}

void Animator::OnEnable() {
  // Parameters set before the first enable are kept; enabling again after a disable starts from
  // the defaults.
  if (wasDisabled_) {
    ResetParameters();
    state_ = nullptr;
    pendingPlay_.reset();
  }
  hookRuntime_ = Runtime::Current();
  if (hookRuntime_) hookId_ = hookRuntime_->AddPhaseHook(Runtime::Phase::Tweens, [this] { Tick(); });
}

void Animator::OnDisable() {
  wasDisabled_ = true;
  // A runtime that is no longer current is left untouched; the pointer is only compared.
  if (hookRuntime_ && hookRuntime_ == Runtime::Current()) hookRuntime_->RemovePhaseHook(hookId_);
  hookRuntime_ = nullptr;
}

void Animator::Tick() {
  if (!controller_) return;
  bool entered = false;
  if (pendingPlay_) {
    // Copied out, because the reset below destroys the stored name.
    const auto [name, normalized] = *pendingPlay_;
    pendingPlay_.reset();
    if (const AnimatorState* state = controller_->FindState(name)) {
      const double d = state->clip ? state->clip->Duration() : 0;
      // A fraction of the clip's length: 0.5 of a 2 s clip starts at 1 s. Negative values start at
      // 0.
      Enter(state, std::max(0.0f, normalized) * d);
      entered = true;
    } else {
      Log::Warning("Animator.Play: no state '" + name + "' on " + gameObject()->Name());
    }
  }
  if (!state_) {
    const AnimatorState* initial = controller_->DefaultState();
    if (!initial) return;
    Enter(initial, 0);
    entered = true;
  }
  // A state entered just now is advanced once before a transition may leave it, so its first frame
  // is applied.
  if (!entered) {
    if (const AnimatorTransition* t = FindTransition()) Take(*t);
  }
  const double dt = updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  Advance(dt * speed_ * state_->speed);
  // Event handlers run inside Advance. If one disabled the animator or called Play, that decides
  // what comes next, not a transition.
  if (!IsActiveAndEnabled() || pendingPlay_) return;
  if (const AnimatorTransition* t = FindTransition()) {
    Take(*t);
    // Shows the target's first frame and fires its events at time 0 in this same tick. Time past
    // the exit point is not carried over.
    Advance(0);
  }
}

// A condition on an unknown parameter does not hold. Testing a trigger leaves it set; Take clears
// it.
bool Animator::Holds(const AnimatorCondition& c) const {
  auto it = parameters_.find(c.parameter);
  if (it == parameters_.end()) return false;
  const Value& v = it->second;
  const bool isInt = v.type == AnimatorParameterType::Int;
  const double number = isInt ? v.integer : v.number;
  switch (c.mode) {
    case AnimatorCondition::Mode::If:
      return v.flag;
    case AnimatorCondition::Mode::IfNot:
      return !v.flag;
    case AnimatorCondition::Mode::Greater:
      return number > c.threshold;
    case AnimatorCondition::Mode::Less:
      return number < c.threshold;
    case AnimatorCondition::Mode::Equals:
      // An Int is compared with the threshold cut to an integer, a Float exactly.
      return isInt ? v.integer == static_cast<int>(c.threshold) : v.number == c.threshold;
    case AnimatorCondition::Mode::NotEqual:
      return isInt ? v.integer != static_cast<int>(c.threshold) : v.number != c.threshold;
  }
  return false;
}

// Transitions from any state go before those of the current state, and within each list the first
// ready one wins.
const AnimatorTransition* Animator::FindTransition() const {
  auto ready = [this](const AnimatorTransition& t) {
    if (t.hasExitTime && !ReachedExitTime(t.exitTime)) return false;
    // A transition without conditions needs an exit time, or it would be taken every tick.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    // True for an empty list, so an exit time alone is enough.
    return std::all_of(t.conditions.begin(), t.conditions.end(), [this](const auto& c) { return Holds(c); });
  };
  for (const auto& t : controller_->AnyStateTransitions()) {
    if (!t.canTransitionToSelf && state_ && t.to == state_->name) continue;
    if (ready(t)) return &t;
  }
  for (const auto& t : controller_->StateTransitions())
    if (state_ && t.from == state_->name && ready(t)) return &t;
  return nullptr;
}

bool Animator::ReachedExitTime(float exitTime) const {
  const double d = state_ && state_->clip ? state_->clip->Duration() : 0;
  // The exit time is in clip lengths and may exceed 1: 1.5 on a 2 s looping clip is reached at 3
  // s. Without a length it is reached at once.
  return d <= 0 || stateTime_ + kTimeEpsilon >= exitTime * d;
}

void Animator::Take(const AnimatorTransition& transition) {
  // Only triggers named in this transition are used up; other parameters keep their values. This
  // comes before the target lookup, so a missing state uses them up too.
  for (const auto& c : transition.conditions) {
    auto it = parameters_.find(c.parameter);
    if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.flag = false;
  }
  const AnimatorState* target = controller_->FindState(transition.to);
  if (!target) {
    WarnOnce("state:" + transition.to, "Animator: transition to a missing state '" + transition.to + "'");
    return;
  }
  Enter(target, 0);
}

void Animator::Enter(const AnimatorState* state, double time) {
  state_ = state;
  stateTime_ = time;
  // Makes the next Advance include events lying exactly at the start time.
  startPending_ = true;
  // Lets FireEvents notice a new entry even into the same state, which comparing state pointers
  // would miss.
  ++entries_;
}

void Animator::Advance(double seconds) {
  if (!state_) return;
  const double from = stateTime_;
  // Negative speeds hold the time still, as it does not run backwards.
  stateTime_ += std::max(0.0, seconds);
  const bool inclusive = std::exchange(startPending_, false);
  // Held here: an event handler may swap the controller, which may free the clip.
  const std::shared_ptr<const AnimationClip> clip = state_->clip;
  if (!clip) return;
  // Tracks come first, so event handlers see the objects as they are at the new time.
  ApplyTracks(*clip, stateTime_);
  FireEvents(clip, from, stateTime_, inclusive);
}

// Walks down one child name at a time, taking the first child that matches. An empty path gives
// the animator's own object, a missing name null.
GameObject* Animator::Resolve(const std::string& path) const {
  GameObject* at = gameObject();
  std::size_t begin = 0;
  while (at != nullptr && begin < path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    const std::string_view name(path.data() + begin, end - begin);
    GameObject* next = nullptr;
    for (std::size_t i = 0; i < at->ChildCount() && next == nullptr; ++i)
      if (at->GetChild(i)->Name() == name) next = at->GetChild(i);
    at = next;
    begin = end + 1;
  }
  return at;
}

void Animator::WarnOnce(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) Log::Warning(message);
}

void Animator::ApplyTracks(const AnimationClip& clip, double time) {
  const double d = clip.Duration();
  // At 5 s a looping 2 s clip samples 1 s, and at exactly 2 s it samples 0; one that does not loop
  // stays at 2.
  const double sample = clip.IsLooping() && d > 0 ? std::fmod(time, d) : std::min(time, d);
  const auto t = static_cast<float>(sample);
  for (const AnimationTrack& track : clip.Tracks()) {
    GameObject* target = Resolve(track.path);
    if (!target) {
      WarnOnce("path:" + track.path, "Animator: clip '" + clip.Name() + "' animates a missing object '" + track.path + "'");
      continue;
    }
    const float v = track.curve.Evaluate(t);
    Transform& tr = target->GetTransform();
    // Read afresh for each track, so an X track and a Y track on one object keep each other's
    // result.
    Vector3 p = tr.LocalPosition();
    Vector3 s = tr.LocalScale();
    switch (track.property) {
      case AnimatedProperty::LocalPositionX:
        p.x = v;
        tr.SetLocalPosition(p);
        break;
      case AnimatedProperty::LocalPositionY:
        p.y = v;
        tr.SetLocalPosition(p);
        break;
      case AnimatedProperty::LocalPositionZ:
        p.z = v;
        tr.SetLocalPosition(p);
        break;
      case AnimatedProperty::LocalScaleX:
        s.x = v;
        tr.SetLocalScale(s);
        break;
      case AnimatedProperty::LocalScaleY:
        s.y = v;
        tr.SetLocalScale(s);
        break;
      case AnimatedProperty::LocalScaleZ:
        s.z = v;
        tr.SetLocalScale(s);
        break;
      case AnimatedProperty::LocalRotation:
        tr.SetLocalRotation(v);
        break;
      case AnimatedProperty::Alpha:
        if (auto* alpha = target->GetComponent<IAlphaTarget>())
          alpha->SetAlpha(v);
        else
          WarnOnce("alpha:" + track.path, "Animator: no alpha target on '" + target->Name() + "'");
        break;
      case AnimatedProperty::Active:
        // SetActive is called only on a change, not on every tick.
        if (target->ActiveSelf() != (v > 0.5f)) target->SetActive(v > 0.5f);
        break;
    }
  }
}

void Animator::FireEvents(const std::shared_ptr<const AnimationClip>& clip, double from, double to, bool inclusive) {
  if (clip->Events().empty()) return;
  // The window leaves out its start and takes in its end, so an event on the border of two ticks
  // fires once. On entry the start belongs to it too.
  auto inRange = [&](double t) {
    return (t > from + kTimeEpsilon || (inclusive && t >= from - kTimeEpsilon)) && t <= to + kTimeEpsilon;
  };
  std::vector<AnimationEvent> due;
  const double d = clip->Duration();
  if (!clip->IsLooping() || d <= 0) {
    for (const auto& e : clip->Events())
      if (inRange(e.time)) due.push_back(e);
  } else {
    // Event times are shifted by whole loops. With length 2, going from 1.5 to 4.5 covers loops 0
    // to 2, and an event at 0.5 fires for 2.5 and 4.5.
    const auto first = static_cast<long long>(std::floor(from / d));
    const auto last = std::min(static_cast<long long>(std::floor(to / d)), first + kMaxEventLoops);
    for (long long k = first; k <= last; ++k)
      for (const auto& e : clip->Events())
        if (inRange(k * d + e.time)) due.push_back(e);
  }
  const std::uint64_t entry = entries_;
  for (const AnimationEvent& e : due) {
    detail::RunGuarded([&] { animationEvents_.Invoke(e); });
    // Looked up again for each event, after the subscribers have run. All receivers get the
    // current event before the check below can stop the batch.
    for (IAnimationEventReceiver* receiver : GetComponents<IAnimationEventReceiver>())
      detail::RunGuarded([&] { receiver->OnAnimationEvent(e); });
    // A handler that turned the animator off or moved it to another state ends this batch.
    if (!IsActiveAndEnabled() || entries_ != entry || pendingPlay_) return;
  }
}

}  // namespace engine
