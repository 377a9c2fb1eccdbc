/*
 * Builds a clip through calls that return the clip for chaining; tracks stay in the order added,
 * events are sorted by time.
 */
#include "engine/animation_clip.h"

#include <algorithm>

namespace engine {

AnimationClip& AnimationClip::AddTrack(std::string path, AnimatedProperty property, AnimationCurve curve) {
  tracks_.push_back(AnimationTrack{std::move(path), property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::AddActiveKey(std::string path, float time, bool active) {
  // Keys for the same path join its first Active track.
  auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const AnimationTrack& t) {
    return t.property == AnimatedProperty::Active && t.path == path;
  });
  if (it == tracks_.end()) {
    tracks_.push_back(AnimationTrack{std::move(path), AnimatedProperty::Active, {}});
    // push_back may reallocate, so the iterator is taken anew.
    it = tracks_.end() - 1;
  }
  it->curve.AddKey(time, active ? 1.0f : 0.0f, TangentMode::Constant);
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name, std::string argument) {
  // upper_bound lands after events of equal time, which keeps their order.
  auto it = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(it, AnimationEvent{time, std::move(name), std::move(argument)});
  return *this;
}

}  // namespace engine
