/*
 * Plays sequences frame by frame and checks when their tweens move and when their callbacks fire.
 * The fixture steps a harness in frames of 0.1 s and keeps a frame counter that its callbacks
 * stamp into a shared log, so one list shows both order and timing. A sequence that has played n
 * frames stands at n * 0.1 s, which is where the expected values come from. Later cases cover
 * loops, killing and refused additions.
 */
#include "engine/tween_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "engine/tween_manager.h"
#include "engine/tweens.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class TweenSequenceTest : public ::testing::Test {
 protected:
  TestHarness harness{{.frameTime = 0.1}};
  std::vector<std::string> log;
  int frame = 0;

  // The counter goes up before the step, so a callback that fires inside the step logs that
  // frame's number.
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      harness.Step();
    }
  }
  // The frame is read when the callback runs, not when it is made.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(std::to_string(frame) + ":" + what); };
  }
  // The tween refers to `v` by reference, so the variable has to outlive it.
  std::shared_ptr<Tweener> Linear(float& v, float end, double duration, std::string name) {
    auto t = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    t->SetEase(Ease::Linear).OnComplete(Note(std::move(name) + " done"));
    return t;
  }
};

// a and b both start at 0, the interval runs from 0.4 to 0.6 and c plays from 0.6 to 0.9.
// Inserting d at 0.1 does not move that end.
TEST_F(TweenSequenceTest, AppendJoinIntervalCallbackAndInsertPlayInOrder) {
  float a = 0, b = 0, c = 0, d = 0;
  auto seq = Tweens::Sequence();
  seq->AppendCallback(Note("start"))
      .Append(Linear(a, 1, 0.2, "a"))
      .Join(Linear(b, 1, 0.4, "b"))
      .AppendInterval(0.2)
      .AppendCallback(Note("mid"))
      .Append(Linear(c, 1, 0.3, "c"))
      .Insert(0.1, Linear(d, 1, 0.1, "d"))
      .OnComplete(Note("sequence done"));
  EXPECT_NEAR(seq->Duration(), 0.9, 1e-9);
  EXPECT_EQ(TweenManager::ActiveCount(), 1u);  // the children belong to the sequence

  StepFrames(1);
  EXPECT_NEAR(a, 0.5f, 1e-4);
  EXPECT_NEAR(b, 0.25f, 1e-4);
  StepFrames(5);
  EXPECT_EQ(c, 0);  // c waits for the interval
  StepFrames(2);
  EXPECT_NEAR(c, 2.0f / 3, 1e-4);
  StepFrames(3);
  EXPECT_EQ(c, 1);
  EXPECT_THAT(log, ElementsAre("1:start", "2:a done", "2:d done", "4:b done", "6:mid", "9:c done", "9:sequence done"));
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenSequenceTest, AMoveAfterAnotherStartsWhereTheFirstEnded) {
  GameObject* go = GameObject::Create("Particle");
  auto seq = Tweens::Sequence();
  // With the prepended 0.1 s the moves run from 0.1 to 0.3 and from 0.3 to 0.5. Frame 4 is halfway
  // through the second: x stays 10 because its start is read at 0.3 s, where a start read at
  // creation would give 5.
  seq->Append(Tweens::LocalMove(go->GetTransform(), {10, 0, 0}, 0.2)->SetEase(Ease::Linear))
      .Append(Tweens::LocalMove(go->GetTransform(), {10, 10, 0}, 0.2)->SetEase(Ease::Linear))
      .PrependInterval(0.1);
  StepFrames(1);
  EXPECT_EQ(go->GetTransform().LocalPosition(), Vector3(0, 0, 0));
  StepFrames(2);
  EXPECT_EQ(go->GetTransform().LocalPosition(), Vector3(10, 0, 0));
  StepFrames(1);
  EXPECT_NEAR(go->GetTransform().LocalPosition().y, 5, 1e-4);
  EXPECT_NEAR(go->GetTransform().LocalPosition().x, 10, 1e-4);
}

TEST_F(TweenSequenceTest, LoopsReplayCallbacksAndYoyoRunsBackwards) {
  float v = 0;
  auto restart = Tweens::Sequence();
  restart->AppendCallback(Note("begin")).Append(Linear(v, 1, 0.2, "v")).SetLoops(2);
  StepFrames(4);
  // At 0.2 s the first loop ends and the second begins, so frame 2 logs both, the end first.
  EXPECT_THAT(log, ElementsAre("1:begin", "2:v done", "2:begin", "4:v done"));

  log.clear();
  float w = 0;
  auto yoyo = Tweens::Sequence();
  yoyo->Append(Linear(w, 1, 0.2, "w")).AppendCallback(Note("end")).SetLoops(2, LoopType::Yoyo);
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    StepFrames(1);
    seen.push_back(w);
  }
  EXPECT_NEAR(seen[0], 0.5f, 1e-4);
  EXPECT_NEAR(seen[1], 1, 1e-4);
  EXPECT_NEAR(seen[2], 0.5f, 1e-4);
  EXPECT_NEAR(seen[3], 0, 1e-4);
  // Clearing the log leaves the frame counter running, hence 6. The backward loop logs nothing.
  EXPECT_THAT(log, ElementsAre("6:w done", "6:end"));
}

TEST_F(TweenSequenceTest, KilledSequenceStopsItsChildren) {
  float v = 0;
  int completed = 0;
  auto seq = Tweens::Sequence();
  seq->Append(Linear(v, 1, 1, "v")).OnComplete([&] { ++completed; });
  StepFrames(3);
  seq->Kill();
  StepFrames(10);
  EXPECT_NEAR(v, 0.3f, 1e-4);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(log.empty());

  // Killing one that completes runs every remaining step and callback.
  float u = 0;
  auto other = Tweens::Sequence();
  other->Append(Linear(u, 1, 1, "u")).AppendCallback(Note("after"));
  StepFrames(2);
  // This runs outside a step, so the notes carry the last frame stepped: 3 + 10 + 2 = 15.
  other->Kill(true);
  EXPECT_EQ(u, 1);
  EXPECT_THAT(log, ElementsAre("15:u done", "15:after"));
}

TEST_F(TweenSequenceTest, RefusesWhatCannotBeNested) {
  LogCapture capture;
  float v = 0;
  auto seq = Tweens::Sequence();
  auto endless = Linear(v, 1, 1, "endless");
  endless->SetLoops(-1);
  seq->Append(endless);
  auto shared = Linear(v, 1, 1, "shared");
  seq->Append(shared);
  Tweens::Sequence()->Append(shared);  // already in the first
  EXPECT_EQ(capture.Count(LogType::Error), 2u);
  // The second is `shared` alone; the refused endless tween would have added another.
  EXPECT_NEAR(seq->Duration(), 1, 1e-9);
  shared->Kill();  // belongs to the sequence: refused with a warning
  EXPECT_TRUE(capture.Contains(LogType::Warning, "belongs to a sequence"));
  StepFrames(1);
  seq->Append(Linear(v, 1, 1, "late"));  // the sequence has started
  EXPECT_EQ(capture.Count(LogType::Error), 3u);
}

}  // namespace
}  // namespace engine
