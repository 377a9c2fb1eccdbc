/*
 * Runs the headless backend against a test harness that steps frames of a fixed length, then reads
 * voices back by id. Time reaches a voice only through harness steps, so each expectation is a
 * number of frames turned into seconds of clip. The cases cover ends, pitch, loops, pauses, the
 * play record and ids that outlive their backend.
 */
#include "engine/audio_backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/test_harness.h"
#include "engine/time.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip> ClipOf(double seconds, const char* name = "clip") {
  // At 1000 Hz mono one sample lasts a millisecond, so 0.5 s is 500 samples and a length of 0.5
  // exactly; 0 seconds gives an empty clip.
  return AudioClip::FromSamples(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)), 1, 1000);
}

class HeadlessAudioBackendTest : public ::testing::Test {
 protected:
  TestHarness harness{{.frameTime = 1.0 / 60.0}};
  // The reference dies as soon as another backend is installed, because installing destroys the
  // previous one.
  HeadlessAudioBackend& audio = HeadlessAudioBackend::Install();
};

TEST(HeadlessAudioBackendFrameTest, AVoiceEndsAtItsClipsLengthWhateverTheFrameTime) {
  struct Case {
    double frameTime;
    int framesToEnd;
  };
  // The last case does not divide evenly: after one 0.3 s frame the voice is alive at 0.3, and the
  // second frame passes 0.5.
  for (const Case c : {Case{1.0 / 60.0, 30}, Case{0.1, 5}, Case{0.3, 2}}) {
    SCOPED_TRACE(c.frameTime);
    TestHarness local({.frameTime = c.frameTime});
    auto& backend = HeadlessAudioBackend::Install();
    const auto voice = backend.Play(ClipOf(0.5), {});
    local.Step(c.framesToEnd - 1);
    EXPECT_TRUE(backend.IsAlive(voice));
    EXPECT_NEAR(backend.Position(voice), (c.framesToEnd - 1) * c.frameTime, 1e-9);
    local.Step();
    EXPECT_FALSE(backend.IsAlive(voice));
    EXPECT_EQ(backend.Position(voice), 0);
    EXPECT_TRUE(backend.Voices().empty());
  }
}

TEST_F(HeadlessAudioBackendTest, TimeScaleDoesNotSlowSoundsButPitchDoes) {
  Time::SetTimeScale(0);
  const auto normal = audio.Play(ClipOf(0.5), {});
  const auto fast = audio.Play(ClipOf(0.5), {.volume = 1, .pitch = 2, .loop = false});
  // 15 frames are 0.25 s, which at pitch 2 covers the whole 0.5 s clip while the normal voice is
  // halfway.
  harness.Step(15);
  EXPECT_TRUE(audio.IsAlive(normal));
  EXPECT_FALSE(audio.IsAlive(fast));
  harness.Step(15);
  EXPECT_FALSE(audio.IsAlive(normal));
}

TEST_F(HeadlessAudioBackendTest, ALoopWrapsUntilSwitchedOffThenEndsItsRound) {
  const auto voice = audio.Play(ClipOf(0.5), {.volume = 1, .pitch = 1, .loop = true});
  harness.Step(80);  // 1.333 s: the third round, 1/3 s in
  EXPECT_TRUE(audio.IsAlive(voice));
  EXPECT_NEAR(audio.Position(voice), 80.0 / 60.0 - 1.0, 1e-9);
  // The total run is already past the clip's length here, so ending must be judged from the
  // current round: 89 frames are 0.483 s into it.
  audio.SetLoop(voice, false);
  harness.Step(9);
  EXPECT_TRUE(audio.IsAlive(voice));
  harness.Step(1);  // 0.5 s into the round
  EXPECT_FALSE(audio.IsAlive(voice));
}

TEST_F(HeadlessAudioBackendTest, PauseHoldsThePositionAndStopEnds) {
  const auto voice = audio.Play(ClipOf(0.5), {});
  harness.Step(12);
  audio.SetPaused(voice, true);
  // Ten seconds pass, far beyond the clip, yet the position stays at 12 frames, or 0.2 s.
  harness.Step(600);
  EXPECT_TRUE(audio.IsAlive(voice));
  EXPECT_NEAR(audio.Position(voice), 0.2, 1e-9);
  ASSERT_EQ(audio.Voices().size(), 1u);
  EXPECT_TRUE(audio.Voices()[0].paused);
  audio.SetPaused(voice, false);
  // 12 frames before the pause and 17 after make 29, one short of the 30 that fill 0.5 s.
  harness.Step(17);
  EXPECT_TRUE(audio.IsAlive(voice));
  harness.Step(1);
  EXPECT_FALSE(audio.IsAlive(voice));

  const auto other = audio.Play(ClipOf(0.5), {});
  audio.Stop(other);
  EXPECT_FALSE(audio.IsAlive(other));
  audio.SetPaused(other, false);  // a stopped voice stays stopped
  audio.SetLoop(other, true);
  EXPECT_FALSE(audio.IsAlive(other));
}

TEST_F(HeadlessAudioBackendTest, RecordsEveryPlayAndAnEmptyClipHasEndedAtOnce) {
  const auto first = audio.Play(ClipOf(1, "birds"), {.volume = 0.25f, .pitch = 1, .loop = true});
  const auto empty = audio.Play(ClipOf(0, "silence"), {});
  EXPECT_NE(first, 0u);
  EXPECT_NE(empty, 0u);
  EXPECT_FALSE(audio.IsAlive(empty));
  ASSERT_EQ(audio.Played().size(), 2u);
  EXPECT_EQ(audio.Played()[0].clip, "birds");
  EXPECT_EQ(audio.Played()[0].settings.volume, 0.25f);
  EXPECT_TRUE(audio.Played()[0].settings.loop);
  EXPECT_EQ(audio.Played()[1].clip, "silence");
  audio.SetVolume(first, 0.5f);
  ASSERT_EQ(audio.Voices().size(), 1u);
  EXPECT_EQ(audio.Voices()[0].clip, "birds");
  EXPECT_EQ(audio.Voices()[0].settings.volume, 0.5f);

  // Two records exist already, so these 4096 plays push exactly "birds" and "silence" off the
  // front.
  for (std::size_t i = 0; i < HeadlessAudioBackend::kPlayHistory; ++i) audio.Play(ClipOf(0.1, "tick"), {});
  EXPECT_EQ(audio.Played().size(), HeadlessAudioBackend::kPlayHistory);
  EXPECT_EQ(audio.Played().front().clip, "tick");
}

TEST_F(HeadlessAudioBackendTest, AVoiceOfAReplacedBackendIsUnknownToTheNewOne) {
  const auto voice = audio.Play(ClipOf(1), {});
  // This destroys the object `audio` refers to, so the rest of the test goes through `fresh`.
  AudioBackend::Set(nullptr);
  auto& fresh = AudioBackend::Current();
  EXPECT_FALSE(fresh.IsAlive(voice));
  fresh.Stop(voice);
  EXPECT_NE(fresh.Play(ClipOf(1), {}), voice);
  ASSERT_NE(HeadlessAudioBackend::Installed(), nullptr);
  EXPECT_EQ(HeadlessAudioBackend::Installed()->Played().size(), 1u);
}

}  // namespace
}  // namespace engine
