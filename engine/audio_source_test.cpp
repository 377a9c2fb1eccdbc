/*
 * Drives AudioSource frame by frame against a headless backend and checks both sides: the source's
 * own state and the voices the backend holds. The fixture supplies one active object, two short
 * clips and a harness whose steps stand for game time, so a clip's end falls on a known frame.
 * Voices lists what is held now, paused voices included, while Played also counts plays that have
 * ended.
 */
#include "engine/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/object.h"
#include "engine/test_harness.h"
#include "engine/time.h"

namespace engine {
namespace {

// The buffer holds 1000 samples per second, so 0.5 gives 500 samples; the cast drops a fraction of
// a sample.
std::shared_ptr<AudioClip> ClipOf(double seconds, const char* name) {
  return AudioClip::FromSamples(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)), 1, 1000);
}

// Frames of 0.1 s; a one-second clip "music" and a half-second clip "click".
class AudioSourceTest : public ::testing::Test {
 protected:
  // The object is active, so the component is enabled before it gets its clip and play-on-awake
  // finds nothing to play. Tests therefore start with a silent source.
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip = nullptr) {
    auto* source = host->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
  }
  // Gives the volume of the first voice with that clip name, or -1 when there is none, a value no
  // clamped volume can equal.
  float VolumeOf(const char* clip) const {
    for (const auto& v : audio.Voices())
      if (v.clip == clip) return v.settings.volume;
    return -1;
  }

  // Members are built in this order and torn down in reverse, so the harness is there before the
  // backend and the object.
  TestHarness harness{{.frameTime = 0.1}};
  HeadlessAudioBackend& audio = HeadlessAudioBackend::Install();
  GameObject* host = GameObject::Create("AudioSourceObject");
  std::shared_ptr<AudioClip> music = ClipOf(1, "music");
  std::shared_ptr<AudioClip> click = ClipOf(0.5, "click");
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthInGameFramesThenStops) {
  auto* source = MakeSource(music);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  harness.Step(9);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackTime(), 0.9, 1e-9);
  harness.Step();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlaybackTime(), 0);

  // Play again starts from the beginning, also when a play is under way.
  source->Play();
  harness.Step(5);
  source->Play();
  EXPECT_EQ(source->PlaybackTime(), 0);
  EXPECT_EQ(audio.Voices().size(), 1u);
  // Played counts the three Play calls, though the restart left one voice.
  EXPECT_EQ(audio.Played().size(), 3u);
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingUntilStopped) {
  auto* source = MakeSource(music);
  source->SetLoop(true);
  source->Play();
  // 3.5 s is three full rounds and half of the fourth; the playback time counts within the round.
  harness.Step(35);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackTime(), 0.5, 1e-9);
  source->SetLoop(false);  // the round under way is the last
  harness.Step(4);
  EXPECT_TRUE(source->IsPlaying());
  harness.Step();
  EXPECT_FALSE(source->IsPlaying());

  source->SetLoop(true);
  source->Play();
  harness.Step(3);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlaybackTime(), 0);
  EXPECT_TRUE(audio.Voices().empty());
}

TEST_F(AudioSourceTest, PauseStopsTimeUntilUnPause) {
  auto* source = MakeSource(music);
  source->Play();
  harness.Step(4);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());  // a paused source is not playing
  // Ten seconds pass, far more than the clip's length, yet the position stays at 0.4 s. The
  // remaining 0.6 s then takes six frames after UnPause.
  harness.Step(100);
  EXPECT_NEAR(source->PlaybackTime(), 0.4, 1e-9);
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  harness.Step(5);
  EXPECT_TRUE(source->IsPlaying());
  harness.Step();
  EXPECT_FALSE(source->IsPlaying());

  // A paused play is dropped by the next Play.
  source->Play();
  harness.Step(4);
  source->Pause();
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->PlaybackTime(), 0);
}

TEST_F(AudioSourceTest, AnApplicationPauseHoldsTheVoicesButNotIsPlaying) {
  auto* source = MakeSource(music);
  source->Play();
  harness.Step(2);
  harness.GetRuntime().SetPaused(true);
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_EQ(audio.Voices().size(), 1u);
  EXPECT_TRUE(audio.Voices()[0].paused);
  source->PlayOneShot(click);  // started while paused, held as well
  EXPECT_TRUE(audio.Voices()[1].paused);
  harness.GetRuntime().SetPaused(false);
  EXPECT_FALSE(audio.Voices()[0].paused);
  EXPECT_FALSE(audio.Voices()[1].paused);

  // A source paused by the game stays paused when the application resumes.
  source->Pause();
  // The voice is now held for two reasons, and resuming the application lifts just one of them.
  harness.GetRuntime().SetPaused(true);
  harness.GetRuntime().SetPaused(false);
  EXPECT_TRUE(audio.Voices()[0].paused);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndMuteSilencesWithoutForgettingIt) {
  auto* source = MakeSource(music);
  source->Play();
  struct Case {
    float set;
    float read;
  };
  // The cases run on one source in turn; the last leaves the volume at 0.25, which the checks
  // after the loop build on.
  for (const Case c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{2, 1}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                       Case{0.25f, 0.25f}}) {
    SCOPED_TRACE(c.set);
    source->SetVolume(c.set);
    EXPECT_EQ(source->Volume(), c.read);
    EXPECT_EQ(VolumeOf("music"), c.read);  // applied to the play under way
  }
  source->PlayOneShot(click, 2);  // scaled by the source's volume, capped at 1
  EXPECT_EQ(VolumeOf("click"), 0.5f);
  source->SetMute(true);
  EXPECT_EQ(VolumeOf("music"), 0);
  EXPECT_EQ(VolumeOf("click"), 0);
  EXPECT_EQ(source->Volume(), 0.25f);
  source->SetMute(false);
  EXPECT_EQ(VolumeOf("music"), 0.25f);

  source->SetPitch(-1);
  EXPECT_EQ(source->Pitch(), 0);
  source->SetPitch(10);
  EXPECT_EQ(source->Pitch(), 3);
}

TEST_F(AudioSourceTest, PitchChangesHowLongAPlayLasts) {
  auto* source = MakeSource(music);
  source->Play();
  harness.Step(2);
  source->SetPitch(2);  // 0.8 s left, gone in 0.4 s
  // A frame now uses up 0.2 s of the clip: three leave 0.2 s, and the fourth ends it.
  harness.Step(3);
  EXPECT_TRUE(source->IsPlaying());
  harness.Step();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopWithIt) {
  auto* source = MakeSource(music);
  source->PlayOneShot(click, 0.5f);
  source->PlayOneShot(click);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(audio.Voices().size(), 2u);
  // Both half-second one-shots end here; with no main play, they alone had kept IsPlaying true.
  harness.Step(5);
  EXPECT_FALSE(source->IsPlaying());

  source->Play();
  source->PlayOneShot(click);
  source->SetClip(click);  // another clip stops the main play; the one-shot goes on
  ASSERT_EQ(audio.Voices().size(), 1u);
  EXPECT_EQ(audio.Voices()[0].clip, "click");
  source->Play();
  source->PlayOneShot(music);
  source->Stop();
  EXPECT_TRUE(audio.Voices().empty());

  LogCapture log;
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains(LogType::Warning, "without a clip"));
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsAndPlayOnAwakeStartsOnEnable) {
  auto* disabled = MakeSource(music);
  disabled->SetLoop(true);
  disabled->Play();
  disabled->SetEnabled(false);
  EXPECT_FALSE(disabled->IsPlaying());
  EXPECT_TRUE(audio.Voices().empty());
  {
    LogCapture log;
    disabled->Play();
    EXPECT_FALSE(disabled->IsPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "can not play a disabled audio source on \"AudioSourceObject\""));
  }
  disabled->SetEnabled(true);  // PlayOnAwake is on by default
  EXPECT_TRUE(disabled->IsPlaying());

  auto* destroyed = MakeSource(click);  // enabled with a clip set after it woke: no play
  EXPECT_FALSE(destroyed->IsPlaying());
  destroyed->PlayOneShot(click);
  Object::Destroy(destroyed);
  // One frame is too short for the half-second one-shot to run out, so its absence shows that
  // destroying the source stopped it. The voice left is the looping source enabled again above.
  harness.Step();
  ASSERT_EQ(audio.Voices().size(), 1u);
  EXPECT_EQ(audio.Voices()[0].clip, "music");

  // Configured while inactive, so clip and flag are in place when the object is activated; the two
  // sources differ in PlayOnAwake alone.
  GameObject* inactive = GameObject::Create("Inactive");
  inactive->SetActive(false);
  auto* quiet = inactive->AddComponent<AudioSource>();
  quiet->SetClip(click);
  quiet->SetPlayOnAwake(false);
  auto* eager = inactive->AddComponent<AudioSource>();
  eager->SetClip(click);
  inactive->SetActive(true);
  EXPECT_FALSE(quiet->IsPlaying());
  EXPECT_TRUE(eager->IsPlaying());
  inactive->SetActive(false);
  EXPECT_FALSE(eager->IsPlaying());
}

TEST_F(AudioSourceTest, ASourceOutlivingItsBackendReadsAsStopped) {
  auto* source = MakeSource(music);
  source->Play();
  // Takes the backend out under a playing source. The next Play brings in a headless backend
  // again, whose count of one shows that the earlier play is not carried over; it is looked up by
  // Installed, as the fixture's `audio` was bound to the one taken out.
  AudioBackend::Set(nullptr);
  EXPECT_FALSE(source->IsPlaying());
  source->Stop();
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_NE(HeadlessAudioBackend::Installed(), nullptr);
  EXPECT_EQ(HeadlessAudioBackend::Installed()->Played().size(), 1u);
}

}  // namespace
}  // namespace engine
