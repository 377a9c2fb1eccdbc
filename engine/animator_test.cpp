/*
 * Drives animators frame by frame through a test harness with a fixed 0.1 s frame and checks what
 * they write, fire and record. Small recorder components on the animated object catch alpha values
 * and events, and the clip lengths are chosen so that the expected values follow from counting
 * frames. The popup tests share one controller and one object tree, while the others build small
 * graphs for a single rule. A parameter set between steps takes effect in the next step, so the
 * order of setters and steps is part of each test.
 */
#include "engine/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/alpha_target.h"
#include "engine/animation_event_receiver.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "engine/time.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class AlphaRecorder : public Component, public IAlphaTarget {
 public:
  void SetAlpha(float alpha) override { this->alpha = alpha; }
  // Starts outside the 0 to 1 range of the alpha curves, so a value that was never written cannot
  // pass for an animated one.
  float alpha = -1;
};

class EventRecorder : public Component, public IAnimationEventReceiver {
 public:
  void OnAnimationEvent(const AnimationEvent& event) override {
    // Folds the argument into the name, so \"Sound\" with \"sfx_popup_in\" is recorded as
    // \"Sound(sfx_popup_in)\" and one list checks both.
    names.push_back(event.argument.empty() ? event.name : event.name + "(" + event.argument + ")");
  }
  std::vector<std::string> names;
};

// A popup: "In" grows it and fades it in, then it idles; the trigger "Out" (from any state)
// shrinks and fades it, hides its panel, and ends with "ClosePopup".
std::shared_ptr<AnimatorController> PopupController() {
  // The curve keys end exactly at the clip's length of 0.3 s, so scale and alpha reach 1 just as
  // the exit time is met. The empty track path addresses the animator's own object.
  auto in = std::make_shared<AnimationClip>("In", 0.3f);
  in->AddTrack("", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 0, 0.3f, 1))
      .AddTrack("", AnimatedProperty::LocalScaleY, AnimationCurve::Linear(0, 0, 0.3f, 1))
      .AddTrack("", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 0.3f, 1))
      .AddEvent(0, "Sound", "sfx_popup_in")
      .AddEvent(0.3f, "Shown");
  // Paths are relative to the animated object. The panel goes off at 0.4 s, before the clip ends
  // at 0.5 s, so the two moments can be checked in separate frames.
  auto out = std::make_shared<AnimationClip>("Out", 0.5f);
  out->AddTrack("", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 1, 0.5f, 0))
      .AddTrack("", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, 0.5f, 0))
      .AddTrack("Panel/Content", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 0.5f, -100))
      .AddActiveKey("Panel", 0, true)
      .AddActiveKey("Panel", 0.4f, false)
      .AddEvent(0.5f, "ClosePopup");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("Out", AnimatorParameterType::Trigger)
      .AddState("In", in)
      .AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true))
      .AddState("Out", out);
  // With no other condition, this is taken as soon as \"In\" has played through once, after 0.3 s.
  controller->AddTransition("In", "Idle").ExitTime(1);
  // ToSelf is not called, so setting the trigger again during \"Out\" does not restart the closing
  // clip.
  controller->AddAnyStateTransition("Out").If("Out");
  return controller;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // Declared first so that it is constructed before the objects below are created and destroyed
  // after the other members.
  TestHarness harness{{.frameTime = 0.1}};
  GameObject* popup = GameObject::Create("Popup");
  // The names and nesting must match the paths \"Panel\" and \"Panel/Content\" used by the \"Out\"
  // clip.
  GameObject* panel = GameObject::Create("Panel", popup);
  GameObject* content = GameObject::Create("Content", panel);
  AlphaRecorder* alpha = popup->AddComponent<AlphaRecorder>();
  EventRecorder* events = popup->AddComponent<EventRecorder>();
};

TEST_F(AnimatorTest, TriggerPlaysTheClosingClipAndItsEndEventOnce) {
  auto* animator = popup->AddComponent<Animator>(PopupController());
  std::vector<std::string> viaCallback;
  animator->AnimationEvents().Add([&](const AnimationEvent& e) { viaCallback.push_back(e.name); });
  // Nothing has ticked yet, so this is the default state, the first one added.
  EXPECT_EQ(animator->CurrentStateName(), "In");

  harness.Step();
  // One frame is 0.1 s of a 0.3 s ramp from 0 to 1, hence a third.
  EXPECT_NEAR(popup->GetTransform().LocalScale().x, 1.0f / 3, 1e-4);
  EXPECT_NEAR(alpha->alpha, 1.0f / 3, 1e-4);
  // The third frame brings the time to 0.3 s. The exit time is checked after the advance, so
  // \"Idle\" is entered within that same frame.
  harness.Step(2);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");  // the exit time was reached
  EXPECT_NEAR(popup->GetTransform().LocalScale().y, 1, 1e-4);

  animator->SetTrigger("Out");
  // The trigger is used at the start of the tick, and the new state then advances by the whole
  // frame. At 0.1 s of 0.5 s, scale and alpha are 1 - 0.2 = 0.8 and the content has moved 0.2 *
  // -100 = -20.
  harness.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Out");
  EXPECT_FALSE(animator->GetBool("Out"));  // consumed by the transition
  EXPECT_NEAR(popup->GetTransform().LocalScale().x, 0.8f, 1e-4);
  EXPECT_NEAR(alpha->alpha, 0.8f, 1e-4);
  EXPECT_NEAR(content->GetTransform().LocalPosition().y, -20, 1e-3);
  EXPECT_TRUE(panel->ActiveSelf());
  // Brings \"Out\" to 0.4 s, where the key that hides the panel applies; the closing event is
  // still one frame away.
  harness.Step(3);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_THAT(events->names, ElementsAre("Sound(sfx_popup_in)", "Shown"));
  harness.Step();
  EXPECT_NEAR(animator->NormalizedTime(), 1, 1e-4);
  harness.Step(10);  // holds the last frame; the event does not fire again
  EXPECT_EQ(popup->GetTransform().LocalScale().x, 0);
  EXPECT_THAT(events->names, ElementsAre("Sound(sfx_popup_in)", "Shown", "ClosePopup"));
  EXPECT_EQ(viaCallback, (std::vector<std::string>{"Sound", "Shown", "ClosePopup"}));
}

TEST_F(AnimatorTest, ConditionsOnBoolsIntsAndTriggersWithExitTimes) {
  // States A, B and D have no clip, so their transitions depend on parameters alone, and only C
  // needs time to pass.
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("Flag", AnimatorParameterType::Bool)
      .AddParameter("N", AnimatorParameterType::Int)
      .AddParameter("Go", AnimatorParameterType::Trigger)
      .AddState("A")
      .AddState("B")
      .AddState("C", std::make_shared<AnimationClip>("C", 0.2f))
      .AddState("D");
  controller->AddTransition("A", "B").If("Flag");
  controller->AddTransition("B", "C").Equals("N", 2);
  // Both parts must hold: the trigger alone cannot leave C before its 0.2 s are over, and the time
  // alone cannot leave it without the trigger.
  controller->AddTransition("C", "D").If("Go").ExitTime(1);
  auto* animator = popup->AddComponent<Animator>(controller);

  struct Frame {
    const char* what;
    std::function<void()> before;
    const char* state;
  };
  // The rows run in order on one animator, so each builds on the last. In the third, A to B is
  // taken before the time advances and B to C after it, as N is already 2. C then starts at 0, so
  // the fourth frame reaches 0.1 of 0.2 s and the trigger waits; the fifth reaches 0.2 s and
  // enters D.
  const Frame frames[] = {
      {"default state", [] {}, "A"},
      {"an int that no transition of A reads", [&] { animator->SetInteger("N", 2); }, "A"},
      {"bool true: A to B, then B to C at once", [&] { animator->SetBool("Flag", true); }, "C"},
      {"a trigger waits for the exit time", [&] { animator->SetTrigger("Go"); }, "C"},
      {"exit time reached", [] {}, "D"},
  };
  for (const Frame& f : frames) {
    f.before();
    harness.Step();
    EXPECT_EQ(animator->CurrentStateName(), f.state) << f.what;
  }
  // Taking C to D used up the trigger, while the int that B to C compared keeps its value.
  EXPECT_FALSE(animator->GetBool("Go"));
  EXPECT_EQ(animator->GetInteger("N"), 2);
}

TEST_F(AnimatorTest, RecordsCallsAndWarnsAboutWrongParameters) {
  LogCapture capture;
  auto* animator = popup->AddComponent<Animator>(PopupController());
  animator->SetTrigger("Out");
  animator->ResetTrigger("Out");
  animator->SetBool("Out", true);   // a trigger: refused
  animator->SetFloat("Speed", 0.5f);  // not declared: created, with a warning
  animator->Play("Idle", 0.25f);
  // Calls are listed in the order made, and the refused SetBool is among them: recording does not
  // depend on the parameter accepting the value.
  EXPECT_THAT(animator->Calls(), ElementsAre(AnimatorCall{"SetTrigger", "Out", ""}, AnimatorCall{"ResetTrigger", "Out", ""},
                                             AnimatorCall{"SetBool", "Out", "true"}, AnimatorCall{"SetFloat", "Speed", "0.5"},
                                             AnimatorCall{"Play", "Idle", "0.25"}));
  EXPECT_FALSE(animator->GetBool("Out"));
  EXPECT_EQ(animator->GetFloat("Speed"), 0.5f);
  // One warning for writing a bool to a trigger and one for the undeclared \"Speed\".
  EXPECT_EQ(capture.Count(LogType::Warning), 2u);
  harness.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  // Play takes effect in this tick at 0.25 of the 1 s clip, and the same tick then advances it by
  // 0.1 s, giving 0.35.
  EXPECT_NEAR(animator->NormalizedTime(), 0.35f, 1e-4);
}

TEST_F(AnimatorTest, UnscaledModePlaysWhileTimeIsStopped) {
  auto* scaled = popup->AddComponent<Animator>(PopupController());
  GameObject* other = GameObject::Create("Other");
  auto* unscaled = other->AddComponent<Animator>(PopupController());
  unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  // Set before the first step, so the scaled animator enters its state but gains no time in it.
  Time::SetTimeScale(0);
  harness.Step(2);
  Time::SetTimeScale(1);
  // Two frames of 0.1 s over a 0.3 s clip give 2/3.
  EXPECT_NEAR(unscaled->NormalizedTime(), 2.0f / 3, 1e-4);
  EXPECT_EQ(scaled->NormalizedTime(), 0);
}

TEST_F(AnimatorTest, TurningTheObjectOffAndOnStartsOver) {
  auto* animator = popup->AddComponent<Animator>(PopupController());
  // Three frames finish \"In\" and the fourth runs in \"Idle\", so both opening events have fired
  // before the popup is closed.
  harness.Step(4);
  animator->SetTrigger("Out");
  harness.Step();
  ASSERT_EQ(animator->CurrentStateName(), "Out");
  popup->SetActive(false);
  harness.Step(10);  // nothing plays while off
  EXPECT_THAT(events->names, ElementsAre("Sound(sfx_popup_in)", "Shown"));
  // Set while the object is off, to show that turning it on discards this value as well. If it
  // survived, the next step would enter \"Out\" instead of \"In\".
  animator->SetTrigger("Out");
  popup->SetActive(true);  // parameters and state back to their defaults
  EXPECT_FALSE(animator->GetBool("Out"));
  harness.Step();
  EXPECT_EQ(animator->CurrentStateName(), "In");
}

TEST_F(AnimatorTest, AnEventHandlerMayHideThePopup) {
  auto* animator = popup->AddComponent<Animator>(PopupController());
  int closes = 0;
  animator->AnimationEvents().Add([&](const AnimationEvent& e) {
    if (e.name != "ClosePopup") return;
    ++closes;
    // Turns the animator's own object off in the middle of its tick, while the event is still
    // being handed out.
    popup->SetActive(false);
  });
  harness.Step(4);
  animator->SetTrigger("Out");
  // The fifth frame reaches 0.5 s and fires the event; the sixth shows that the hidden popup does
  // not fire it again.
  harness.Step(6);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(popup->ActiveSelf());
  // Every listener still hears the event that hid it.
  EXPECT_THAT(events->names, ElementsAre("Sound(sfx_popup_in)", "Shown", "ClosePopup"));
  popup->SetActive(true);
  harness.Step();
  EXPECT_EQ(animator->CurrentStateName(), "In");
  EXPECT_EQ(closes, 1);
}

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsEveryLoop) {
  auto idle = std::make_shared<AnimationClip>("Blink", 0.2f, true);
  idle->AddEvent(0.1f, "Blink");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Blink", idle);
  popup->AddComponent<Animator>(controller);
  harness.Step(7);  // 0.7 s: passes 0.1, 0.3, 0.5 and 0.7
  // The fourth event lies right at the end of the seventh frame, so the count also depends on a
  // tick including its end time.
  EXPECT_EQ(events->names.size(), 4u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A looping sway of ±2° and a shake on a trigger, both written into the object's local
// rotation (degrees about z); the shake ends back at rest and the sway takes over again.
TEST(AnimatorRotationTest, SwayAndShakeTurnTheObject) {
  TestHarness harness{{.frameTime = 0.1}};
  GameObject* branch = GameObject::Create("Branch");
  GameObject* leaves = GameObject::Create("Leaves", branch);
  // Starts and ends at 0 so that the loop joins without a jump, with the peaks at 0.5 s and 1.5 s
  // falling on whole frames.
  AnimationCurve sway;
  sway.AddKey(0, 0, TangentMode::Linear);
  sway.AddKey(0.5f, 2, TangentMode::Linear);
  sway.AddKey(1.5f, -2, TangentMode::Linear);
  sway.AddKey(2, 0, TangentMode::Linear);
  auto idle = std::make_shared<AnimationClip>("AnimateIdle", 2, true);
  idle->AddTrack("", AnimatedProperty::LocalRotation, sway);
  AnimationCurve shake;
  shake.AddKey(0, 0, TangentMode::Linear);
  shake.AddKey(0.1f, 8, TangentMode::Linear);
  shake.AddKey(0.2f, -8, TangentMode::Linear);
  shake.AddKey(0.3f, 0, TangentMode::Linear);
  auto touch = std::make_shared<AnimationClip>("AnimateBranchTouch", 0.3f);
  // Turns the child while the sway turns the parent, so the two clips write to different objects
  // and can be checked apart.
  touch->AddTrack("Leaves", AnimatedProperty::LocalRotation, shake);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("AnimateBranchTouch", AnimatorParameterType::Trigger)
      .AddState("Idle", idle)
      .AddState("Touch", touch);
  controller->AddAnyStateTransition("Touch").If("AnimateBranchTouch");
  controller->AddTransition("Touch", "Idle").ExitTime(1);
  auto* animator = branch->AddComponent<Animator>(controller);

  harness.Step(5);  // 0.5 s into the sway
  EXPECT_NEAR(branch->GetTransform().LocalRotation(), 2, 1e-3);
  harness.Step(10);  // 1.5 s
  EXPECT_NEAR(branch->GetTransform().LocalRotation(), -2, 1e-3);
  // Still untouched, as the idle clip has a track for the branch only.
  EXPECT_EQ(leaves->GetTransform().LocalRotation(), 0);

  animator->SetTrigger("AnimateBranchTouch");
  // Each step lands on a key of the shake: 8 at 0.1 s, then -8 at 0.2 s.
  harness.Step();
  ASSERT_EQ(animator->CurrentStateName(), "Touch");
  EXPECT_NEAR(leaves->GetTransform().LocalRotation(), 8, 1e-3);
  harness.Step();
  EXPECT_NEAR(leaves->GetTransform().LocalRotation(), -8, 1e-3);
  // The first frame reaches the last key, which puts the leaves back at 0, and the exit time. The
  // second runs in \"Idle\", which has no track for the leaves, so they keep that 0.
  harness.Step(2);
  EXPECT_NEAR(leaves->GetTransform().LocalRotation(), 0, 1e-3);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace engine
