/*
 * Keeps keys sorted by time, one per time, and evaluates the cubic between them. Every way of
 * adding a key ends in AddKey(Keyframe), which inserts or replaces it and then derives the
 * tangents again, so Evaluate only reads finished slopes.
 */
#include "engine/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// An infinite tangent marks a step; Evaluate looks for it before doing arithmetic with tangents.
constexpr float kStep = std::numeric_limits<float>::infinity();

float Slope(const Keyframe& a, const Keyframe& b) {
  const float dt = b.time - a.time;
  return dt > 0 ? (b.value - a.value) / dt : 0;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  AnimationCurve curve;
  curve.AddKey(timeStart, valueStart, TangentMode::Linear);
  curve.AddKey(timeEnd, valueEnd, TangentMode::Linear);
  return curve;
}

// Both keys are ends, where Smooth gives slope 0. With equal times the second key replaces the
// first.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  AnimationCurve curve;
  curve.AddKey(timeStart, valueStart, TangentMode::Smooth);
  curve.AddKey(timeEnd, valueEnd, TangentMode::Smooth);
  return curve;
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  AnimationCurve curve;
  curve.AddKey(timeStart, value, TangentMode::Constant);
  curve.AddKey(timeEnd, value, TangentMode::Constant);
  return curve;
}

std::size_t AnimationCurve::AddKey(float time, float value, TangentMode mode) {
  return AddKey(Keyframe{time, value, 0, 0, mode});
}

std::size_t AnimationCurve::AddKey(Keyframe key) {
  // The first key not earlier than the new one: either the key to replace or the place to insert
  // before.
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time)
    *it = key;
  else
    it = keys_.insert(it, key);
  const auto index = static_cast<std::size_t>(it - keys_.begin());
  // A new key changes its neighbours' slopes too. No key moves, so the index stays right.
  UpdateTangents();
  return index;
}

void AnimationCurve::UpdateTangents() {
  const std::size_t n = keys_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Keyframe& k = keys_[i];
    const Keyframe* prev = i > 0 ? &keys_[i - 1] : nullptr;
    const Keyframe* next = i + 1 < n ? &keys_[i + 1] : nullptr;
    switch (k.mode) {
      case TangentMode::Free:
        break;
      case TangentMode::Constant:
        k.inTangent = k.outTangent = kStep;
        break;
      case TangentMode::Linear: {
        // An end key borrows the slope of its only segment; a lone key gets 0.
        const float in = prev ? Slope(*prev, k) : (next ? Slope(k, *next) : 0);
        const float out = next ? Slope(k, *next) : in;
        k.inTangent = in;
        k.outTangent = out;
        break;
      }
      case TangentMode::Smooth: {
        float slope = 0;
        // A peak or a valley stays flat, so the curve never overshoots its keys.
        if (prev && next && (k.value - prev->value) * (next->value - k.value) > 0)
          slope = Slope(*prev, *next);
        k.inTangent = k.outTangent = slope;
        break;
      }
    }
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (!(time > keys_.front().time)) return keys_.front().value;  // also NaN
  if (time >= keys_.back().time) return keys_.back().value;
  // The time lies strictly between the first and last key, so both neighbours exist and dt is
  // above 0. A time equal to a key's starts the segment leaving that key.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float dt = k1.time - k0.time;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt below. For
  // Linear(0, 0, 2, 10) at 0.5, s is 0.25 and the terms are 0 + 1.40625 + 1.5625 - 0.46875 = 2.5.
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

float AnimationCurve::StartTime() const { return keys_.empty() ? 0 : keys_.front().time; }

float AnimationCurve::EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

}  // namespace engine
