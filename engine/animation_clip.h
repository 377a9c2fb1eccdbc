#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/animation_curve.h"

namespace engine {

enum class AnimatedProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  LocalRotation,  // degrees counter-clockwise about z (a sway, a shake)
  Alpha,   // through the IAlphaTarget component of the object
  Active,  // the object's active flag: active while the curve is above 0.5
};

// One animated property of one object. `path` names the object below the animator's object by
// child names ("Panel/Title"); empty is the animator's object itself.
struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  AnimationCurve curve;
};

// A named event at a time of a clip, with an optional text argument (a sound key, say).
struct AnimationEvent {
  float time = 0;
  std::string name;
  std::string argument;
};

// What an animator state plays: a length, tracks sampled at the state's time, and events fired
// when that time passes them. A looping clip wraps; one that does not holds its last frame.
class AnimationClip {
 public:
  explicit AnimationClip(std::string name = "Clip", float duration = 0, bool loop = false)
      : name_(std::move(name)), duration_(duration > 0 ? duration : 0), loop_(loop) {}

  const std::string& Name() const { return name_; }
  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0; }
  bool IsLooping() const { return loop_; }
  void SetLooping(bool loop) { loop_ = loop; }

  AnimationClip& AddTrack(std::string path, AnimatedProperty property, AnimationCurve curve);
  // Active keys hold their value until the next key.
  AnimationClip& AddActiveKey(std::string path, float time, bool active);
  // Events at the same time fire in the order added.
  AnimationClip& AddEvent(float time, std::string name, std::string argument = {});

  const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }

 private:
  std::string name_;
  float duration_;
  bool loop_;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;  // by time
};

}  // namespace engine
