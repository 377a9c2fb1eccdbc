/*
 * Checks single tweens by stepping a harness with fixed frames and comparing the animated value
 * with one worked out by hand. Most cases drive the fixture's float through a getter and setter;
 * others move a game object's transform. Together they cover easing, delay, loops, pausing, time
 * scale, the ways a tween can end, and what is left when a runtime is torn down. Linear ease is
 * set where a value in mid-flight has to be easy to predict.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "engine/time.h"
#include "engine/tween_manager.h"
#include "engine/tweens.h"

namespace engine {
namespace {

// Frames of 0.1 s: a value after n frames is the tween at n * 0.1 s.
class TweenTest : public ::testing::Test {
 protected:
  TestHarness harness{{.frameTime = 0.1}};
  float value = 0;

  // Registers a tween that reads and writes `value`. With no ease set by the caller it runs with
  // OutQuad.
  std::shared_ptr<Tweener> ValueTo(float end, double duration) {
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
};

TEST_F(TweenTest, ValueFollowsTheEaseOverTime) {
  ValueTo(10, 1)->SetEase(Ease::Linear);
  std::vector<float> seen;
  for (int i = 0; i < 11; ++i) {
    harness.Step();
    seen.push_back(value);
  }
  // The tween ends on frame 10; the eleventh frame shows that the value then stays put.
  const std::vector<float> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << "frame " << i + 1;
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);

  // The default ease is OutQuad, from the value the tween finds when it starts.
  value = 2;
  ValueTo(4, 1);
  harness.Step(5);
  // Half way through, OutQuad gives 1 - 0.5 * 0.5 = 0.75 of the distance from 2 to 4, so 3.5.
  EXPECT_NEAR(value, 2 + 2 * 0.75f, 1e-4);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueThen) {
  int completed = 0;
  auto tween = ValueTo(10, 1);
  tween->SetEase(Ease::Linear).SetDelay(0.5).OnComplete([&] { ++completed; });
  harness.Step(3);
  // Elapsed does not count the delay: 0.3 s have passed and it is still 0.
  EXPECT_EQ(tween->Elapsed(), 0);
  value = 4;  // changed during the delay: the tween starts from here
  harness.Step(2);
  EXPECT_NEAR(value, 4, 1e-4);
  harness.Step(5);
  // The delay ends at 0.5 s, so ten frames in, the tween is half way from 4 to 10.
  EXPECT_NEAR(value, 4 + 6 * 0.5f, 1e-4);
  harness.Step(5);
  EXPECT_NEAR(value, 10, 1e-4);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(tween->IsComplete());
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
  int completed = 0;
  auto tween = ValueTo(1, 0.4);
  tween->SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completed; });
  std::vector<float> seen;
  for (int i = 0; i < 12; ++i) {
    harness.Step();
    seen.push_back(value);
  }
  // Three legs of four frames: up, down, up. An odd number of yoyo loops ends at the end value,
  // and OnComplete fires once for the whole tween, not per loop.
  const std::vector<float> expected{0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << "frame " << i + 1;
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tween->CompletedLoops(), 3);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndEndlessLoopsNeverComplete) {
  auto tween = ValueTo(1, 0.2);
  tween->SetEase(Ease::Linear).SetLoops(-1);
  harness.Step(3);  // 0.3 s: a tenth into the second loop
  EXPECT_NEAR(value, 0.5f, 1e-4);
  harness.Step(100);
  EXPECT_TRUE(tween->IsActive());
  tween->Complete();  // ignored: it never ends
  EXPECT_TRUE(tween->IsActive());
  tween->Kill();
  // The count is checked after one more step, so the manager has had a tick in which to drop the
  // killed tween.
  harness.Step();
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweensPlayWhileTimeIsStopped) {
  float scaled = 0;
  ValueTo(1, 0.5)->SetEase(Ease::Linear).SetUpdate(true);
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5)->SetEase(Ease::Linear);
  Time::SetTimeScale(0);
  harness.Step(2);
  Time::SetTimeScale(1);
  // Two frames of unscaled time are 0.2 s of 0.5 s, so 0.4.
  EXPECT_NEAR(value, 0.4f, 1e-4);
  EXPECT_EQ(scaled, 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  int completed = 0;
  auto kept = ValueTo(10, 1);
  kept->OnComplete([&] { ++completed; });
  harness.Step(2);
  kept->Kill(true);
  // No step lies between the kill and this check: completing writes the end value at once.
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completed, 1);

  auto dropped = ValueTo(20, 1);
  dropped->OnComplete([&] { ++completed; });
  // This tween starts from the 10 the first one left. Both share the counter, which therefore has
  // to stay at 1.
  harness.Step(2);
  const float atKill = value;
  dropped->Kill();
  harness.Step(20);
  EXPECT_EQ(value, atKill);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TransformHelpersDieWithTheirObject) {
  GameObject* go = GameObject::Create("Mover");
  int completed = 0;
  Tweens::LocalMove(go->GetTransform(), {10, 0, 0}, 1)->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Tweens::Scale(go->GetTransform(), 3, 1)->SetEase(Ease::Linear);
  harness.Step(5);
  EXPECT_NEAR(go->GetTransform().LocalPosition().x, 5, 1e-4);
  EXPECT_NEAR(go->GetTransform().LocalScale().y, 2, 1e-4);
  EXPECT_EQ(TweenManager::ActiveCount(), 2u);
  Object::Destroy(go);
  // Freed at the end of this frame; the tweens must not write into it afterwards (ASan would
  // catch that) and end without completing.
  harness.Step(10);
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillTweensOfTakesOnlyThatTarget) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  Tweens::LocalMove(a->GetTransform(), {10, 0, 0}, 1);
  Tweens::LocalRotate(a->GetTransform(), 90, 1);
  Tweens::LocalMove(b->GetTransform(), {10, 0, 0}, 1)->SetEase(Ease::Linear);
  // Drives the fixture's float and has nothing to do with the object except for SetTarget, which
  // is enough for it to be counted as the third tween.
  auto tied = ValueTo(5, 1);
  tied->SetTarget(a);
  harness.Step(2);
  EXPECT_EQ(TweenManager::KillTweensOf(a, /*complete=*/true), 3);
  EXPECT_EQ(a->GetTransform().LocalPosition().x, 10);
  EXPECT_EQ(a->GetTransform().LocalRotation(), 90);
  EXPECT_EQ(value, 5);
  harness.Step(3);
  // b was not killed: 2 + 3 frames take it half way.
  EXPECT_NEAR(b->GetTransform().LocalPosition().x, 5, 1e-4);
}

TEST_F(TweenTest, PausedTweensHold) {
  auto tween = ValueTo(1, 1);
  tween->SetEase(Ease::Linear);
  harness.Step(2);
  tween->Pause();
  harness.Step(5);
  EXPECT_NEAR(value, 0.2f, 1e-4);
  tween->Play();
  harness.Step(3);
  // The five paused frames do not count: 0.2 s before and 0.3 s after make 0.5.
  EXPECT_NEAR(value, 0.5f, 1e-4);
}

TEST_F(TweenTest, CurveEaseMapsProgress) {
  // A curve over 0..2 that holds at 0 until its middle, then jumps.
  AnimationCurve steps;
  // Constant tangents hold a key's value until the next key. Progress is stretched over the
  // curve's 0..2, so 0.4 reads the curve at 0.8 and gives 0, while 0.6 reads it at 1.2 and gives
  // 1.
  steps.AddKey(0, 0, TangentMode::Constant);
  steps.AddKey(1, 1, TangentMode::Constant);
  steps.AddKey(2, 1, TangentMode::Constant);
  ValueTo(8, 1)->SetEase(steps);
  harness.Step(4);
  EXPECT_EQ(value, 0);
  harness.Step(2);
  EXPECT_EQ(value, 8);
}

TEST(TweenRuntimeTest, ARuntimeMadeLaterStartsClean) {
  // Declared outside the block so that it outlives the harness whose tween refers to it.
  float first = 0;
  {
    TestHarness harness;
    GameObject* go = GameObject::Create("Old");
    Tweens::LocalMove(go->GetTransform(), {1, 0, 0}, 10);
    Tweens::To([&] { return first; }, [&](float v) { first = v; }, 1.0f, 10);
    harness.Step();
    EXPECT_EQ(TweenManager::ActiveCount(), 2u);
  }
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
  TestHarness harness({.frameTime = 0.1});
  float second = 0;
  Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1)->SetEase(Ease::Linear);
  harness.Step(5);
  // Two ticks per frame would have brought it to 1.
  EXPECT_NEAR(second, 0.5f, 1e-4);  // ticked once per frame, by one hook
}

}  // namespace
}  // namespace engine
