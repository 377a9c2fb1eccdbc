/*
 * Reads the transition flash's settings from JSON and builds the tween sequence that plays them.
 * FromJson reads the members, with ReadCurve handling the two easing curves, and then checks the
 * ranges. CreateAnimationSequence chains a colour tween, a pause and an alpha tween on the given
 * image. The tweens reach the image through a handle, so they do nothing once it is gone.
 */
#include "tree_view/tier_transition_animation_config.h"

#include <stdexcept>
#include <vector>

#include "engine/vector.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/json_fields.h"
#include "engine/tween_sequence.h"
#include "engine/tweener.h"
#include "engine/tweens.h"

namespace Plumvale2::Fx {
namespace {

using Fields = engine::JsonFields<nlohmann::ordered_json>;

// [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]; a key without tangents gets
// smooth ones.
engine::AnimationCurve ReadCurve(const Fields& fields, const char* member) {
  engine::AnimationCurve curve;
  // A missing member gives a curve without keys, which Eased later takes as no custom easing.
  if (!fields.Has(member)) return curve;
  if (!fields.At(member).is_array()) fields.Fail(member, "expected an array of keys");
  const auto& keys = fields.At(member);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Names the key by its place, so an error in the second key of FlashInEaseCurve points to
    // FlashInEaseCurve[1].
    const Fields key(keys[i], fields.RecordName() + "." + member + "[" + std::to_string(i) + "]");
    engine::Keyframe k;
    key.Read("time", k.time);
    key.Read("value", k.value);
    // One tangent is enough to make the key explicit; the one left out keeps the Keyframe default
    // instead of being smoothed.
    if (key.Has("inTangent") || key.Has("outTangent")) {
      key.Read("inTangent", k.inTangent);
      key.Read("outTangent", k.outTangent);
      curve.AddKey(k);
    } else {
      curve.AddKey(k.time, k.value, engine::TangentMode::Smooth);
    }
  }
  return curve;
}

void RequireNotNegative(const Fields& fields, const char* member, float value) {
  if (value < 0) fields.Fail(member, "must not be negative, found " + std::to_string(value));
}

// Sets the curve only if it has keys, so an empty one leaves the tween's own easing in place.
// Returns the same tween, ready to be appended.
template <typename T>
T& Eased(T& tween, const engine::AnimationCurve& curve) {
  if (curve.Length() > 0) tween.SetEase(curve);
  return tween;
}

}  // namespace

TierTransitionAnimationConfig TierTransitionAnimationConfig::FromJson(const nlohmann::ordered_json& json,
                                                                      const std::string& assetName) {
  try {
    const Fields fields(json, assetName);
    TierTransitionAnimationConfig config;
    fields.Read("FlashInDuration", config.FlashInDuration);
    config.FlashInEaseCurve = ReadCurve(fields, "FlashInEaseCurve");
    fields.Read("FlashInInterval", config.FlashInInterval);
    fields.Read("FlashOutDuration", config.FlashOutDuration);
    fields.Read("FlashOutFadeTarget", config.FlashOutFadeTarget);
    config.FlashOutEaseCurve = ReadCurve(fields, "FlashOutEaseCurve");
    RequireNotNegative(fields, "FlashInDuration", config.FlashInDuration);
    RequireNotNegative(fields, "FlashInInterval", config.FlashInInterval);
    RequireNotNegative(fields, "FlashOutDuration", config.FlashOutDuration);
    // Negated so that NaN fails the range check as well; both ends, 0 and 1, are accepted.
    if (!(config.FlashOutFadeTarget >= 0 && config.FlashOutFadeTarget <= 1))
      fields.Fail("FlashOutFadeTarget", "must be from 0 to 1, found " + std::to_string(config.FlashOutFadeTarget));
    return config;
  } catch (const engine::JsonRecordError& e) {
    // Callers see a plain std::runtime_error with the same message and need not know the JSON
    // reader's error type.
    throw std::runtime_error(e.what());
  }
}

std::shared_ptr<engine::TweenSequence> TierTransitionAnimationConfig::CreateAnimationSequence(
    engine::Camera* /*camera*/, engine::Image& flash) const {
  // The callbacks below copy this handle and can outlive the image, so each tests it before use; a
  // raw pointer or reference would dangle.
  const engine::Handle<engine::Image> target = &flash;
  auto get = [target] { return target ? target->GetColor() : engine::Color::Clear(); };
  auto set = [target](engine::Color c) {
    if (target) target->SetColor(c);
  };
  const float fadeTarget = FlashOutFadeTarget;
  auto sequence = engine::Tweens::Sequence();
  auto in = engine::Tweens::To(get, set, engine::Color::White(), FlashInDuration);
  // Tweens the alpha alone. The setter reads the current colour and replaces only its alpha, so
  // the white reached by the first tween stays while the flash fades.
  auto out = engine::Tweens::To([target] { return target ? target->GetColor().a : 0.0f; },
                                [target](float a) {
                                  if (!target) return;
                                  engine::Color c = target->GetColor();
                                  c.a = a;
                                  target->SetColor(c);
                                },
                                fadeTarget, FlashOutDuration);
  // Steps run in the order they are appended. With the default values that is 0.25 s in, 0.2 s
  // held and 0.35 s out, 0.8 s in total.
  sequence->Append(Eased(*in, FlashInEaseCurve));
  sequence->AppendInterval(FlashInInterval);
  sequence->Append(Eased(*out, FlashOutEaseCurve));
  sequence->SetTarget(flash.gameObject());
  return sequence;
}

}  // namespace Plumvale2::Fx
