/*
 * Runs the player in fixed frames and compares what receivers, signal methods, animators and bound
 * objects saw with the expected order. The fixture puts a logging receiver on the object that also
 * carries the player, so markers of unbound tracks land in its log. Tests fill the asset before
 * Play, because cues are collected at that point. Frames of 0.25 s are exact in binary, so
 * playhead times add up without error.
 */
#include "engine/timeline_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/signal_receiver.h"
#include "engine/test_harness.h"
#include "engine/timeline_marker_receiver.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Receives markers with their payload, as a custom receiver of a shot does.
class MarkerLog : public Component, public ITimelineMarkerReceiver {
 public:
  void OnMarker(const TimelineMarker& marker) override {
    // A marker without a payload is logged by name alone, one with a payload as name=json. Logging
    // comes before the callback, so a marker that stops the player still appears.
    names.push_back(marker.payload.is_null() ? marker.name : marker.name + "=" + marker.payload.dump());
    if (onMarker) onMarker(marker);
  }
  std::vector<std::string> names;
  std::function<void(const TimelineMarker&)> onMarker;
};

// Kept outside the component, so the counts can still be read after the component is destroyed.
struct CutSceneRecord {
  int pauses = 0;
  int ends = 0;
  std::vector<int> shots;
};

// Methods a signal is bound to, as a cut-scene controller has.
class CutScene : public Component {
 public:
  explicit CutScene(CutSceneRecord* record) : record_(record) {}
  void PauseTimeline() {
    ++record_->pauses;
    // Looks on its own object, so this component must sit beside the player.
    GetComponent<TimelinePlayer>()->Pause();
  }
  void EndTimeline() { ++record_->ends; }
  // -1 marks a payload object without a "shot" key. A payload that is not an object, null
  // included, makes value() throw.
  void ShowShot(const TimelineMarker& marker) { record_->shots.push_back(marker.payload.value("shot", -1)); }

 private:
  CutSceneRecord* record_;
};

class TimelinePlayerTest : public ::testing::Test {
 protected:
  // Frames of 0.25 s, under the clamp of the scaled frame time.
  TestHarness harness{{.frameTime = 0.25}};
  // Members are initialized in declaration order: the harness exists before the first object is
  // created, and the director before its log.
  GameObject* director = GameObject::Create("Director");
  MarkerLog* log = director->AddComponent<MarkerLog>();
  std::shared_ptr<TimelineAsset> asset = std::make_shared<TimelineAsset>("News");

  TimelinePlayer* MakePlayer() {
    auto* player = director->AddComponent<TimelinePlayer>(asset);
    // Takes the snapshot of cues, so tracks must be complete before this helper is called.
    player->Play();
    return player;
  }
};

TEST_F(TimelinePlayerTest, MarkersFireOnceInTimeOrderSeveralInOneFrame) {
  // Added out of order on purpose; b1 and b2 share 0.1 s and must come out in track order.
  asset->AddMarkerTrack("first").AddMarker(0.2, "c").AddMarker(0.05, "a").AddMarker(0.1, "b1");
  asset->AddMarkerTrack("second").AddMarker(0.1, "b2", {{"line", 7}}).AddMarker(0.6, "d");
  // Without a fixed duration the timeline would end at 0.6, and the third frame would stop it and
  // reset the time to 0 instead of leaving it at 0.75.
  asset->SetDuration(2);
  auto* player = MakePlayer();
  std::vector<std::string> reached;
  player->MarkerReached().Add([&](const TimelineMarker& m) { reached.push_back(m.name); });
  harness.Step();  // 0.25 s: four markers at once
  EXPECT_THAT(log->names, ElementsAre("a", "b1", "b2={\"line\":7}", "c"));
  harness.Step();
  harness.Step();
  EXPECT_THAT(log->names, ElementsAre("a", "b1", "b2={\"line\":7}", "c", "d"));
  EXPECT_EQ(reached, (std::vector<std::string>{"a", "b1", "b2", "c", "d"}));
  EXPECT_NEAR(player->CurrentTime(), 0.75, 1e-9);
}

TEST_F(TimelinePlayerTest, AFrameJumpingPastTheEndDeliversTheRestAndStops) {
  asset->AddMarkerTrack().AddMarker(0.2, "early").AddMarker(0.9, "late").AddMarker(1.0, "last");
  auto* player = MakePlayer();
  int stopped = 0;
  player->Stopped().Add([&] { ++stopped; });
  EXPECT_DOUBLE_EQ(player->Duration(), 1.0);  // from the last marker
  harness.Step();
  EXPECT_THAT(log->names, ElementsAre("early"));
  // The playhead aims for 0.25 + 0.25 * 4 = 1.25 and is cut to 1.0, which still includes the
  // marker at exactly the end.
  player->SetSpeed(4);  // 1 s of timeline in the next frame
  harness.Step();
  EXPECT_THAT(log->names, ElementsAre("early", "late", "last"));
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(player->State(), TimelineState::Stopped);
  EXPECT_EQ(player->CurrentTime(), 0);
  harness.Step(4);
  EXPECT_EQ(log->names.size(), 3u);
  EXPECT_EQ(stopped, 1);

  player->Play();  // again from the start: each marker once more
  // The speed is still 4, so this single frame covers the full second and adds three names.
  harness.Step();
  EXPECT_EQ(log->names.size(), 6u);
}

TEST_F(TimelinePlayerTest, HoldStaysOnTheLastFrame) {
  asset->AddMarkerTrack().AddMarker(1.0, "end");
  auto* player = director->AddComponent<TimelinePlayer>(asset);
  player->SetExtrapolation(TimelineExtrapolation::Hold);
  player->Play();
  int stopped = 0;
  player->Stopped().Add([&] { ++stopped; });
  // Six frames make 1.5 s, so the end is reached in the fourth and the last two must neither
  // repeat the marker nor stop the player.
  harness.Step(6);
  EXPECT_THAT(log->names, ElementsAre("end"));
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_DOUBLE_EQ(player->CurrentTime(), 1.0);
  EXPECT_EQ(stopped, 0);
}

TEST_F(TimelinePlayerTest, SignalsReachBoundMethodsAndAPauseHoldsTheRest) {
  asset->AddMarkerTrack()
      .AddMarker(0.1, "ShowShot", {{"shot", 1}})
      .AddMarker(0.2, "Pause")
      .AddMarker(0.3, "ShowShot", {{"shot", 2}})
      .AddMarker(0.4, "End");
  CutSceneRecord record;
  // Placed on the director because PauseTimeline looks for the player there.
  auto* cut = director->AddComponent<CutScene>(&record);
  auto* signals = director->AddComponent<SignalReceiver>();
  signals->Bind("ShowShot", cut, &CutScene::ShowShot);
  signals->Bind("Pause", cut, &CutScene::PauseTimeline);
  signals->Bind("End", cut, &CutScene::EndTimeline);
  auto* player = MakePlayer();

  harness.Step();  // the pause at 0.2 holds 0.3 and 0.4 back
  EXPECT_EQ(record.shots, (std::vector<int>{1}));
  EXPECT_EQ(record.pauses, 1);
  EXPECT_EQ(player->State(), TimelineState::Paused);
  EXPECT_DOUBLE_EQ(player->CurrentTime(), 0.2);
  // Three paused frames must not release the held markers.
  harness.Step(3);
  EXPECT_EQ(record.shots.size(), 1u);
  player->Resume();
  // From 0.2 the playhead passes 0.3 and reaches the end at 0.4, so the player also stops in this
  // frame.
  harness.Step();
  EXPECT_EQ(record.shots, (std::vector<int>{1, 2}));
  EXPECT_EQ(record.ends, 1);
  EXPECT_EQ(record.pauses, 1);

  // A method of a component that is gone is not called.
  Object::Destroy(cut);
  harness.Step();
  player->Stop();
  player->Play();
  // Nothing pauses the timeline now, so two frames pass all four markers: four names from the
  // first run and four from this one make 8.
  harness.Step(2);
  EXPECT_EQ(record.shots.size(), 2u);
  EXPECT_EQ(log->names.size(), 8u);  // the other receiver of the object heard every marker
}

TEST_F(TimelinePlayerTest, AStopFromAMarkerEndsTheDelivery) {
  asset->AddMarkerTrack().AddMarker(0.05, "one").AddMarker(0.1, "two").AddMarker(0.2, "three");
  auto* player = MakePlayer();
  log->onMarker = [&](const TimelineMarker& m) {
    // All three markers fall in the first 0.25 s frame, so only the check after each delivery
    // keeps "three" back.
    if (m.name == "two") player->Stop();
  };
  harness.Step();
  EXPECT_THAT(log->names, ElementsAre("one", "two"));
  EXPECT_EQ(player->State(), TimelineState::Stopped);
}

TEST_F(TimelinePlayerTest, ActivationAndAnimationTracksDriveBoundObjects) {
  GameObject* balloon = GameObject::Create("Balloon");
  balloon->SetActive(false);
  GameObject* actor = GameObject::Create("Actor");
  auto* animator = actor->AddComponent<Animator>();
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  auto* remote = elsewhere->AddComponent<MarkerLog>();

  // The clip covers 0.5 to 1.5, while the animation state runs to 2.0 and sets the duration; at
  // 1.5 the balloon goes off because its clip ended, not because playback did.
  auto& activation = asset->AddActivationTrack("balloon").AddClip(0.5, 1.0);
  activation.postPlayback = ActivationPostPlayback::Revert;
  asset->AddAnimationTrack("actor").AddTrigger(0.4, "In").AddState(1.2, "speech_idle", 0.8);
  asset->AddMarkerTrack("remote").AddMarker(0.6, "ToElsewhere");
  auto* player = director->AddComponent<TimelinePlayer>(asset);
  // Bound before Play, or the balloon's starting state would not be recorded for Revert.
  player->SetBinding("balloon", balloon);
  player->SetBinding("actor", actor);
  player->SetBinding("remote", elsewhere);
  player->Play();

  struct Frame {
    double time;
    bool balloonActive;
  };
  // Checks both edges of the clip: the start is included, the end is not.
  const Frame frames[] = {{0.5, true}, {1.0, true}, {1.5, false}};
  for (const Frame& f : frames) {
    harness.Step(2);
    EXPECT_DOUBLE_EQ(player->CurrentTime(), f.time);
    EXPECT_EQ(balloon->ActiveSelf(), f.balloonActive) << f.time;
  }
  EXPECT_THAT(animator->Calls(), ElementsAre(AnimatorCall{"SetTrigger", "In", ""}, AnimatorCall{"Play", "speech_idle", "0"}));
  EXPECT_THAT(remote->names, ElementsAre("ToElsewhere"));
  EXPECT_TRUE(log->names.empty());  // the player's own object got nothing

  // The balloon is already inactive at 1.5; switching it on by hand makes sure the check below
  // sees Revert at work.
  balloon->SetActive(true);
  player->Stop();  // Revert: back to inactive, as when playback started
  EXPECT_FALSE(balloon->ActiveSelf());
}

}  // namespace
}  // namespace engine
