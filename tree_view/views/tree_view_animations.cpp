/*
 * Builds the animator graphs that move the tree's pictures and floating texts. Each graph is a set
 * of clips placed in states, and triggers, where it has them, switch to a state from wherever the
 * animator stands. The branch, fruit and currency graphs are built on the first call and the same
 * object is handed out afterwards, while a floating text's graph is built anew because its clip
 * depends on the lifetime. Clips find their targets by child name, so those names must agree with
 * the objects the templates build.
 */
#include "tree_view/views/tree_view_animations.h"

#include "engine/animation_clip.h"
#include "engine/animation_curve.h"

namespace Plumvale2::Tree {
namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimatorController;
using engine::AnimatorParameterType;

constexpr const char* kArt = "Art";

// A duration of 0 makes a clip that only holds a pose, or does nothing when it has no tracks.
std::shared_ptr<AnimationClip> Clip(const char* name, float duration, bool loop = false) {
  return std::make_shared<AnimationClip>(name, duration, loop);
}

// Puts the same curve on x and y, so the picture keeps its proportions; z is left alone.
void Scale(AnimationClip& clip, const std::string& path, const AnimationCurve& curve) {
  clip.AddTrack(path, AnimatedProperty::LocalScaleX, curve);
  clip.AddTrack(path, AnimatedProperty::LocalScaleY, curve);
}

// Straight lines through (time, value) pairs.
AnimationCurve Lines(std::initializer_list<std::pair<float, float>> keys) {
  AnimationCurve curve;
  for (const auto& [time, value] : keys) curve.AddKey(time, value, engine::TangentMode::Linear);
  return curve;
}

}  // namespace

std::shared_ptr<const AnimatorController> TreeViewAnimations::Branch() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    for (const char* trigger : {"AnimateIn", "AnimateIdle", "AnimateBranchTouch", "AnimateMoveUp"})
      c->AddParameter(trigger, AnimatorParameterType::Trigger);

    // The resting pose, added as the first state. Nothing leads from it to the sway by itself: a
    // trigger has to come first.
    auto still = Clip("Still", 0);
    Scale(*still, kArt, AnimationCurve::Constant(0, 0, 1));
    still->AddTrack(kArt, AnimatedProperty::LocalRotation, AnimationCurve::Constant(0, 0, 0));

    auto in = Clip("AnimateIn", kInDuration);
    Scale(*in, kArt, AnimationCurve::EaseInOut(0, 0, kInDuration, 1));
    // Holding the rotation at 0 clears the tilt that an interrupted sway or shake would leave
    // behind.
    in->AddTrack(kArt, AnimatedProperty::LocalRotation, AnimationCurve::Constant(0, 0, 0));

    auto sway = Clip("AnimateIdle", kSwayPeriod, true);
    Scale(*sway, kArt, AnimationCurve::Constant(0, 0, 1));
    // Starts and ends at 0 so that the loop joins without a jump. With a period of 3 seconds it
    // leans +2 degrees at 0.75 s and -2 degrees at 2.25 s.
    AnimationCurve swing;
    swing.AddKey(0, 0);
    swing.AddKey(kSwayPeriod * 0.25f, kSwayDegrees);
    swing.AddKey(kSwayPeriod * 0.75f, -kSwayDegrees);
    swing.AddKey(kSwayPeriod, 0);
    sway->AddTrack(kArt, AnimatedProperty::LocalRotation, swing);

    auto touch = Clip("AnimateBranchTouch", kTouchShakeDuration);
    // The keys are fractions of the duration, so changing it keeps the shape. At 0.25 s the swings
    // of 6, -5, 3 and -1.5 degrees fall at 0.05, 0.1125, 0.175 and 0.2125 s.
    const float s = kTouchShakeDuration;
    touch->AddTrack(kArt, AnimatedProperty::LocalRotation,
                    Lines({{0, 0}, {s * 0.2f, 6}, {s * 0.45f, -5}, {s * 0.7f, 3}, {s * 0.85f, -1.5f}, {s, 0}}));
    Scale(*touch, kArt, Lines({{0, 1}, {s * 0.3f, 1.06f}, {s, 1}}));

    auto moveUp = Clip("AnimateMoveUp", kMoveUpDuration);
    // Only the height stretches, peaking at 1.08 after 0.12 s. Width and rotation are pinned to
    // their rest values in case another clip was cut short.
    moveUp->AddTrack(kArt, AnimatedProperty::LocalScaleY, Lines({{0, 1}, {kMoveUpDuration * 0.4f, 1.08f}, {kMoveUpDuration, 1}}));
    moveUp->AddTrack(kArt, AnimatedProperty::LocalScaleX, AnimationCurve::Constant(0, 0, 1));
    moveUp->AddTrack(kArt, AnimatedProperty::LocalRotation, AnimationCurve::Constant(0, 0, 0));

    c->AddState("Still", still);
    c->AddState("AnimateIn", in);
    c->AddState("AnimateIdle", sway);
    c->AddState("AnimateBranchTouch", touch);
    c->AddState("AnimateMoveUp", moveUp);
    c->AddAnyStateTransition("AnimateIn").If("AnimateIn").ToSelf();
    // Without ToSelf a repeated trigger lets the running sway go on, whereas the other three clips
    // start over when triggered again.
    c->AddAnyStateTransition("AnimateIdle").If("AnimateIdle");
    c->AddAnyStateTransition("AnimateBranchTouch").If("AnimateBranchTouch").ToSelf();
    c->AddAnyStateTransition("AnimateMoveUp").If("AnimateMoveUp").ToSelf();
    // These clips play once and hand over to the sway at their end, so their owner need not
    // trigger it.
    for (const char* from : {"AnimateIn", "AnimateBranchTouch", "AnimateMoveUp"})
      c->AddTransition(from, "AnimateIdle").ExitTime(1);
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> TreeViewAnimations::Fruit() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    for (const char* trigger : {"Reset", "Fall", "Collect"}) c->AddParameter(trigger, AnimatorParameterType::Trigger);

    // The default state leaves everything as it is: a reused copy shows what it showed until
    // its "Reset" plays.
    auto hanging = Clip("Hanging", 0);

    // Undoes what the other clips leave on a reused copy: the turn from "Fall", and the scale of
    // 0.2 and alpha of 0 at the end of "Collect".
    auto reset = Clip("Reset", 0.05f);
    Scale(*reset, kArt, AnimationCurve::Constant(0, 0, 1));
    reset->AddTrack(kArt, AnimatedProperty::LocalRotation, AnimationCurve::Constant(0, 0, 0));
    reset->AddTrack(kArt, AnimatedProperty::Alpha, AnimationCurve::Constant(0, 0, 1));
    reset->AddActiveKey("StackedProducts", 0, false);
    reset->AddActiveKey("Multiplier", 0, false);

    auto fall = Clip("Fall", 1, true);
    fall->AddTrack(kArt, AnimatedProperty::LocalRotation, Lines({{0, 0}, {1, -120}}));

    auto collect = Clip("Collect", kCollectDuration);
    const float d = kCollectDuration;
    // Grows to 1.45 by about 0.12 s, then shrinks to 0.2. The alpha stays full until that peak and
    // fades only during the shrinking.
    Scale(*collect, kArt, Lines({{0, 1}, {d * 0.35f, 1.45f}, {d, 0.2f}}));
    collect->AddTrack(kArt, AnimatedProperty::Alpha, Lines({{0, 1}, {d * 0.35f, 1}, {d, 0}}));
    // Fires when the fade has reached 0, so a listener that removes the fruit does not cut the
    // clip short. No transition leaves this state on its own; the next trigger does.
    collect->AddEvent(d, kCollectEndEvent);

    c->AddState("Hanging", hanging);
    c->AddState("Reset", reset);
    c->AddState("Fall", fall);
    c->AddState("Collect", collect);
    c->AddAnyStateTransition("Reset").If("Reset").ToSelf();
    c->AddAnyStateTransition("Fall").If("Fall").ToSelf();
    c->AddAnyStateTransition("Collect").If("Collect").ToSelf();
    c->AddTransition("Reset", "Hanging").ExitTime(1);
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> TreeViewAnimations::FloatingText(float lifetime) {
  auto c = std::make_shared<AnimatorController>();
  // A lifetime of zero or less falls back to 1 second, which keeps the clip from having no length.
  const float t = lifetime > 0 ? lifetime : 1;
  auto rise = Clip("Rise", t);
  rise->AddTrack("Content", AnimatedProperty::LocalPositionY, AnimationCurve::EaseInOut(0, 0, t, 0.9f));
  // For a lifetime of 1 second the text pops from 0.6 to 1.1 at 0.15 s, settles at 1 by 0.3 s and
  // holds that size while it keeps rising.
  Scale(*rise, "Content", Lines({{0, 0.6f}, {t * 0.15f, 1.1f}, {t * 0.3f, 1}, {t, 1}}));
  c->AddState("Rise", rise);
  return c;
}

std::shared_ptr<const AnimatorController> TreeViewAnimations::CurrencyAdded() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("In", AnimatorParameterType::Trigger);
    auto hidden = Clip("Hidden", 0);
    // Scale 0 keeps the effect out of sight until "In" is triggered.
    Scale(*hidden, "Content", AnimationCurve::Constant(0, 0, 0));
    auto in = Clip("In", 1.2f);
    Scale(*in, "Content", Lines({{0, 0}, {0.2f, 1.25f}, {0.35f, 1}, {1.2f, 1}}));
    // The rise waits until the pop has settled at 0.35 s, then lifts the content by 0.8 units
    // until 1.2 s.
    in->AddTrack("Content", AnimatedProperty::LocalPositionY, AnimationCurve::EaseInOut(0.35f, 0, 1.2f, 0.8f));
    c->AddState("Hidden", hidden);
    c->AddState("In", in);
    c->AddAnyStateTransition("In").If("In").ToSelf();
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

}  // namespace Plumvale2::Tree
