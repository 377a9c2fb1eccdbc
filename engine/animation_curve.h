#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// How a key's tangents are derived from its neighbours whenever keys change.
enum class TangentMode {
  Smooth,    // slope through the neighbours, flat at the ends and at peaks (no overshoot)
  Linear,    // straight lines to the neighbours
  Constant,  // steps: a segment touching this key holds the earlier key's value
  Free,      // the tangents given in the key
};

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving it
  TangentMode mode = TangentMode::Free;
};

// A function of time through keys, cubic (Hermite) between neighbouring keys and held at the
// first and last values outside them.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys with the tangents as given (any order).
  AnimationCurve(std::initializer_list<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // Adds a key, replacing one at the same time. Returns its index.
  std::size_t AddKey(float time, float value, TangentMode mode = TangentMode::Smooth);
  std::size_t AddKey(Keyframe key);

  // 0 for a curve without keys.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& Keys() const { return keys_; }
  std::size_t Length() const { return keys_.size(); }
  // Times of the first and last key (0 without keys).
  float StartTime() const;
  float EndTime() const;

 private:
  void UpdateTangents();

  std::vector<Keyframe> keys_;  // by time
};

}  // namespace engine
