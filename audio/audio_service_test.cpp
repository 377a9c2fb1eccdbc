/*
 * Drives the service through its public calls in a simulated world and checks what sounds, at
 * which volume, on how many sources and with which stored rows. Time moves only when a test steps
 * the harness, so the state right after a call and the state some frames later can be told apart.
 * The tests go from storage and switches through the pool, the registry and clip loading to
 * volumes, music, fades and pauses. Fades need a world made with a timer; in the others they fall
 * back to an immediate switch.
 */
#include "audio/audio_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/audio_test_world.h"
#include "engine/log_capture.h"

namespace KxAudioService {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using plumtest::AudioTestWorld;
using plumtest::TestConfig;
using Strings = std::vector<std::string>;

// Written out instead of taken from the manager, so a changed id, which would leave stored rows
// unread, shows up here.
constexpr const char* kSfx = "SfxProperties";
constexpr const char* kBgm = "BgmProperties";

TEST(AudioServicePersistenceTest, ChannelRowsAreMadeOnFirstStartAndReadBackOnLaterOnes) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  EXPECT_TRUE(service->SFXEnabled());
  EXPECT_TRUE(service->BGMEnabled());
  auto rows = world.StoredRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[kSfx].IsEnabled);
  EXPECT_FLOAT_EQ(rows[kSfx].MinVolume, 0.1f);
  EXPECT_FLOAT_EQ(rows[kSfx].MaxVolume, 0.9f);
  EXPECT_TRUE(rows[kBgm].IsEnabled);
  EXPECT_FLOAT_EQ(rows[kBgm].MinVolume, 0.2f);
  EXPECT_FLOAT_EQ(rows[kBgm].MaxVolume, 0.6f);

  // These two changes differ from the defaults, so the restart below can tell stored rows from
  // freshly made ones.
  service->SetBGMEnabled(false);
  service->SetSFXMaxVolume(0.5f);
  EXPECT_FLOAT_EQ(service->SFXMinVolume(), 0.1f);  // a bound's setter keeps the other bound

  // Another configuration does not overwrite stored rows.
  auto other = TestConfig();
  // Values that no stored row holds, so a bound taken from the wrong place is noticed.
  other.SfxMinVolume = other.BgmMinVolume = 0.05f;
  other.SfxMaxVolume = other.BgmMaxVolume = 0.7f;
  service = world.Restart(other).get();
  EXPECT_FALSE(service->BGMEnabled());
  EXPECT_TRUE(service->SFXEnabled());
  EXPECT_FLOAT_EQ(service->SFXMinVolume(), 0.1f);
  EXPECT_FLOAT_EQ(service->SFXMaxVolume(), 0.5f);
  EXPECT_FLOAT_EQ(service->BGMMaxVolume(), 0.6f);

  // Start-up applies the configuration's bounds: stored for effects (on), not for music (off).
  service = world.Restart(other, true).get();
  EXPECT_FLOAT_EQ(service->SFXMinVolume(), 0.05f);
  EXPECT_FLOAT_EQ(service->SFXMaxVolume(), 0.7f);
  EXPECT_FLOAT_EQ(service->BGMMinVolume(), 0.2f);
  EXPECT_FLOAT_EQ(service->BGMMaxVolume(), 0.6f);
  // Starts with the first configuration again: 0.7 can now come only from the row stored by the
  // run before.
  service = world.Restart().get();
  EXPECT_FLOAT_EQ(service->SFXMaxVolume(), 0.7f);
  EXPECT_FALSE(service->BGMEnabled());
  rows = world.StoredRows();
  EXPECT_FALSE(rows[kBgm].IsEnabled);
  EXPECT_FLOAT_EQ(rows[kBgm].MaxVolume, 0.6f);
}

TEST(AudioServicePersistenceTest, ARepeatedSoundNameFailsTheCreation) {
  AudioTestWorld world;
  auto config = TestConfig();
  // The configuration already has this name, so the second entry is refused while the sound table
  // is filled, and the exception passes through Start.
  config.SoundList.push_back({"blip", {"long"}});
  EXPECT_THROW(world.Start(config), std::invalid_argument);
}

TEST(AudioServiceTest, SwitchesStoreAndAnnounceAChangeButLeaveWhatPlays) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  Strings events;
  service->AddOnChangeSFXEnabled([&](bool on) { events.push_back(on ? "sfx on" : "sfx off"); });
  const auto token = service->AddOnChangeBGMEnabled([&](bool on) { events.push_back(on ? "bgm on" : "bgm off"); });
  service->PlayAudio("hum", false, true);
  service->PlayBGM("tune_a");

  service->SetSFXEnabled(false);
  // Sets the value it already has: no second event is expected.
  service->SetSFXEnabled(false);
  service->SetBGMEnabled(false);
  EXPECT_EQ(events, (Strings{"sfx off", "bgm off"}));
  world.harness.StepSeconds(1.5);
  EXPECT_EQ(world.Sounding(), (Strings{"hum", "tune_a"}));  // the loop and the music play on
  // Still the upper bound: the switch alone does not load the channel's lower volume.
  EXPECT_FLOAT_EQ(world.VolumeOf("hum"), 0.9f);

  // The additive play would add a source if the switch were checked too late, so an unchanged
  // count shows that the refusal comes first.
  const auto sources = world.Sources().size();
  service->PlayAudio("blip", true, false);
  service->PlayBGM("tune_b");
  EXPECT_EQ(world.Sources().size(), sources);
  EXPECT_EQ(world.Plays("blip") + world.Plays("tune_b"), 0);

  EXPECT_TRUE(service->RemoveOnChangeBGMEnabled(token));
  // The handler is gone, so this change leaves no event, while the effects handler still reports
  // its own.
  service->SetBGMEnabled(true);
  service->SetSFXEnabled(true);
  EXPECT_EQ(events, (Strings{"sfx off", "bgm off", "sfx on"}));
}

TEST(AudioServicePoolTest, IdleSourcesAreReusedPausedOnesIncludedAndAdditivePlaysAddSources) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  service->PlayAudio("blip", false, false);
  world.harness.Step();
  // The pool has one source and it is busy, so a play that is not additive has to add a second.
  service->PlayAudio("blip", false, false);  // the first still plays
  const auto sources = world.Sources();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_TRUE(sources[0]->IsPlaying() && sources[1]->IsPlaying());

  // Long enough for both plays to end, which makes both sources idle; the next play takes the
  // first in pool order.
  world.harness.StepSeconds(0.6);
  service->PlayAudio("long", false, false);
  ASSERT_EQ(world.Sources().size(), 2u);
  EXPECT_EQ(sources[0]->Clip()->Name(), "long");
  EXPECT_FALSE(sources[1]->IsPlaying());

  service->PlayAudio("blip", true, false);  // although sources[1] is idle
  ASSERT_EQ(world.Sources().size(), 3u);
  EXPECT_FALSE(sources[1]->IsPlaying());

  world.harness.Step(3);
  service->PauseAllSounds();  // "long" and the additive "blip", part-way through
  // Here sources[1] has ended and the other two are paused. All three count as idle, so the first
  // is taken and its paused sound is lost.
  service->PlayAudio("hum", false, true);
  ASSERT_EQ(world.Sources().size(), 3u);
  EXPECT_EQ(sources[0]->Clip()->Name(), "hum");  // the paused source came first in the pool
  // Its new play left the old key's list: stopping "long" stops nothing, and the resume after
  // the pause brings back only the sound still paused.
  service->StopAudio("long");
  EXPECT_TRUE(sources[0]->IsPlaying());
  service->UnpauseAllSounds();
  EXPECT_THAT(world.Sounding(), UnorderedElementsAre("hum", "blip"));
}

TEST(AudioServiceRegistryTest, StopAudioStopsTheFirstRegisteredLiveSourceOfTheName) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  // Additive plays give one name three sources, registered in the order they were started.
  for (int i = 0; i < 3; ++i) {
    service->PlayAudio("long", true, false);
    world.harness.Step();
  }
  auto sources = world.Sources();
  ASSERT_EQ(sources.size(), 3u);
  service->StopAudio("long");
  EXPECT_FALSE(sources[0]->IsPlaying());
  EXPECT_TRUE(sources[1]->IsPlaying());
  EXPECT_TRUE(sources[2]->IsPlaying());

  // An ended play registered first is passed over.
  world.harness.StepSeconds(2.1);
  service->PlayAudio("blip", true, false);
  world.harness.StepSeconds(0.3);
  // The two plays overlap by 0.3 s. When the first has run out the second still sounds, so the
  // registry holds an ended entry before a live one.
  service->PlayAudio("blip", true, false);
  world.harness.StepSeconds(0.3);
  ASSERT_EQ(world.Sounding(), Strings{"blip"});
  service->StopAudio("blip");
  EXPECT_TRUE(world.Sounding().empty());
  // Nothing is live under either name now; both calls must return quietly.
  service->StopAudio("blip");
  service->StopAudio("never played");
}

TEST(AudioServiceRegistryTest, PlaysOneAfterAnotherShareOneSourceAndTheStopReachesTheLast) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  // Each play ends before the next begins, so one source serves all of them. If old registrations
  // piled up under the name, the final stop could meet a stale entry first.
  for (int i = 0; i < 50; ++i) {
    service->PlayAudio("blip", false, false);
    world.harness.StepSeconds(0.6);
  }
  service->PlayAudio("blip", false, false);
  EXPECT_EQ(world.Sources().size(), 1u);
  service->StopAudio("blip");
  EXPECT_TRUE(world.Sounding().empty());
}

TEST(AudioServiceClipTest, AMissingKeyOrClipIsLoggedPlaysNothingAndIsTriedAgainLater) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  {
    engine::LogCapture log;
    service->PlayAudio("nope", false, false);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "The sound configuration has no entry named \"nope\"\nSound name nope not found"));
  }
  {
    engine::LogCapture log;
    service->PlayAudio("broken", true, true);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "\nSound name broken not found"));
  }
  // Not even the additive play made a source, because the clip is looked up before the pool is
  // asked.
  EXPECT_TRUE(world.Sources().empty());

  // Supplies the clip that "broken" lacked. The key plays now, which shows that the failed load
  // was not cached.
  world.WriteClip("absent", 0.5);
  service->PlayAudio("broken", false, false);
  EXPECT_EQ(world.Sounding(), Strings{"absent"});

  service->PlayBGM("tune_a");
  // The lookup fails before the old music is touched, so both the sound and the active key stay.
  service->PlayBGM("nope");
  EXPECT_EQ(world.Sounding(), (Strings{"absent", "tune_a"}));
  EXPECT_EQ(service->ActiveBGMName(), "tune_a");
}

TEST(AudioServiceClipTest, AKeyWithVariantsPlaysEachOfItsClips) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  // With three equally likely variants, the chance that 40 plays miss one of them is about 3 *
  // (2/3)^40, or 3 in 10 million.
  for (int i = 0; i < 40; ++i) service->PlayAudio("v_", true, false);
  std::set<std::string> played;
  for (const auto& play : world.Backend().Played()) played.insert(play.clip);
  EXPECT_EQ(played, (std::set<std::string>{"v_1", "v_2", "v_3"}));
  // Each play is registered under the key, whichever variant it plays.
  for (int i = 0; i < 40; ++i) service->StopAudio("v_");
  EXPECT_TRUE(world.Sounding().empty());
}

TEST(AudioServiceVolumeTest, RangesAreStoredAndAppliedOnlyWhileTheirChannelIsOn) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  service->PlayBGM("tune_a");
  service->PlayAudio("hum", false, true);
  EXPECT_FLOAT_EQ(world.VolumeOf("tune_a"), 0.6f);
  EXPECT_FLOAT_EQ(world.VolumeOf("hum"), 0.9f);
  const auto sources = world.Sources();  // the two music sources, then the effect's
  ASSERT_EQ(sources.size(), 3u);

  service->SetBGMVolumes(0.1f, 0.8f);
  service->SetSFXVolumes(0.2f, 0.5f);
  // The idle music source gets the volume as well, not just the one that plays.
  EXPECT_FLOAT_EQ(sources[0]->Volume(), 0.8f);
  EXPECT_FLOAT_EQ(sources[1]->Volume(), 0.8f);
  EXPECT_FLOAT_EQ(world.VolumeOf("tune_a"), 0.8f);
  EXPECT_FLOAT_EQ(world.VolumeOf("hum"), 0.5f);

  service->SetBGMEnabled(false);
  service->SetSFXEnabled(false);
  // With both channels off the call must change neither the sources nor the rows, so the values of
  // the previous call are expected below.
  service->SetBGMVolumes(0.3f, 0.4f);
  service->SetSFXVolumes(0.3f, 0.4f);
  EXPECT_FLOAT_EQ(world.VolumeOf("tune_a"), 0.8f);
  auto rows = world.StoredRows();
  EXPECT_FLOAT_EQ(rows[kBgm].MinVolume, 0.1f);
  EXPECT_FLOAT_EQ(rows[kBgm].MaxVolume, 0.8f);
  EXPECT_FLOAT_EQ(rows[kSfx].MinVolume, 0.2f);
  EXPECT_FLOAT_EQ(rows[kSfx].MaxVolume, 0.5f);

  // A channel that is off sounds at its minimum once its volume is loaded again.
  service->LoadBGMVolume();
  service->LoadSFXVolume();
  EXPECT_FLOAT_EQ(world.VolumeOf("tune_a"), 0.1f);
  EXPECT_FLOAT_EQ(world.VolumeOf("hum"), 0.2f);
}

TEST(AudioServiceMusicTest, TheMusicThatPlaysIsKeptAndANewKeyReplacesIt) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  service->PlayBGM("tune_a");
  world.harness.Step();
  // The key already plays on the active source, so the call returns early and the play count stays
  // at 1.
  service->PlayBGM("tune_a");
  EXPECT_EQ(world.Plays("tune_a"), 1);
  service->StopBGM();
  EXPECT_TRUE(world.Sounding().empty());
  // The active key is still "tune_a" after the stop, but its source is silent, so it must start
  // again.
  service->PlayBGM("tune_a");
  EXPECT_EQ(world.Plays("tune_a"), 2);

  service->PlayBGM("tune_b");
  EXPECT_EQ(world.Sounding(), Strings{"tune_b"});
  EXPECT_EQ(service->ActiveBGMName(), "tune_b");
  service->StopAudio("tune_a");  // the source now plays another key
  world.harness.StepSeconds(3.5);
  EXPECT_EQ(world.Sounding(), Strings{"tune_b"});  // looping
  EXPECT_EQ(world.Plays("tune_b"), 1);
  // A switch without a fade stays on the active source, so the pair made at the first play is
  // enough.
  EXPECT_EQ(world.Sources().size(), 2u);
}

TEST(AudioServiceMusicTest, AFadeWithoutATimerSwitchesAtOnce) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  service->PlayBGM("tune_a");
  engine::LogCapture log;
  service->PlayBGM("tune_b", true, "");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "KxTimer must be initialized in order to use BGM fade"));
  EXPECT_EQ(world.Sounding(), Strings{"tune_b"});
  // The full volume at once, since no fade is there to raise it from 0.2.
  EXPECT_FLOAT_EQ(world.VolumeOf("tune_b"), 0.6f);
}

// Music bounds 0.2..0.6. A fade's steps are (frame time + 0.05 s) apart, as many as fit its
// 100 ms, rounded half to even, at least one.
TEST(AudioServiceFadeTest, ACrossFadeStepsByTheFrameTime) {
  struct Case {
    double frameTime;
    int framesBeforeFirstStep;  // volumes still at their start
    int framesAfterFirstStep;   // one step done
    float midVolume;            // of each source then
    int framesWhenDone;
  };
  // At 0.01 s the steps are 0.06 s apart, near frames 6 and 12, and move each volume by 0.2, so
  // both meet at 0.4. At 1/30 s a single step after about 2.5 frames ends the fade. The frame
  // counts leave some slack around those moments.
  for (const Case& c : {Case{0.01, 4, 8, 0.4f, 14}, Case{1.0 / 30, 2, 3, 0.6f, 3}}) {
    SCOPED_TRACE(c.frameTime);
    AudioTestWorld world({.frameTime = c.frameTime, .withTimer = true});
    auto* service = world.Start().get();
    service->PlayBGM("tune_a");
    world.harness.Step();
    service->PlayBGM("tune_b", true, "");
    EXPECT_FLOAT_EQ(world.VolumeOf("tune_b"), 0.2f);
    EXPECT_EQ(service->ActiveBGMName(), "tune_b");

    world.harness.Step(c.framesBeforeFirstStep);
    EXPECT_FLOAT_EQ(world.VolumeOf("tune_a"), 0.6f);
    EXPECT_FLOAT_EQ(world.VolumeOf("tune_b"), 0.2f);
    world.harness.Step(c.framesAfterFirstStep - c.framesBeforeFirstStep);
    EXPECT_NEAR(world.VolumeOf("tune_b"), c.midVolume, 1e-4);
    // In the one-step case the old music has already been stopped by now, so it has no volume to
    // check.
    if (c.midVolume < 0.6f) {
      EXPECT_NEAR(world.VolumeOf("tune_a"), 0.4f, 1e-4);
    }
    world.harness.Step(c.framesWhenDone - c.framesAfterFirstStep);
    EXPECT_EQ(world.Sounding(), Strings{"tune_b"});  // the old music stopped at the end of its fade
    EXPECT_FLOAT_EQ(world.VolumeOf("tune_b"), 0.6f);
  }
}

TEST(AudioServiceFadeTest, EffectsFadeInAndOutBetweenTheirBounds) {
  AudioTestWorld world({.frameTime = 0.01, .withTimer = true});
  auto* service = world.Start().get();
  world.harness.Step();
  // The bounds are 0.1 and 0.9, so each of the two steps moves the volume by 0.4, by way of 0.5.
  service->AudioFadeIn("hum", false, true, 120);  // two steps 0.06 s apart
  EXPECT_FLOAT_EQ(world.VolumeOf("hum"), 0.1f);
  world.harness.Step(8);
  EXPECT_NEAR(world.VolumeOf("hum"), 0.5f, 1e-4);
  world.harness.Step(6);
  EXPECT_NEAR(world.VolumeOf("hum"), 0.9f, 1e-4);

  service->AudioFadeOut("hum", 120);
  world.harness.Step(8);
  EXPECT_NEAR(world.VolumeOf("hum"), 0.5f, 1e-4);
  world.harness.Step(6);
  // The last step stops the effect as well as lowering it, so it does not play on at 0.1.
  EXPECT_TRUE(world.Sounding().empty());
}

TEST(AudioServiceMusicTest, AnIntroPlaysOnceBeforeItsMusicLoops) {
  AudioTestWorld world({.withTimer = true});
  auto* service = world.Start().get();
  world.harness.Step();
  service->PlayBGM("tune_a", true, "intro");
  world.harness.Step(5);
  EXPECT_EQ(world.Sounding(), Strings{"intro"});
  // The index flipped with the first call, so the active source is the one with the intro. Its
  // clip matches the intro key, and the call returns early.
  service->PlayBGM("tune_a", true, "intro");  // already on
  EXPECT_EQ(world.Plays("intro"), 1);

  // A pause holds the intro; the music waits for its end.
  service->PauseAllSounds();
  // Longer than what is left of the intro, which ends within 0.6 s once resumed. If a pause
  // counted as an end, the music would have started here.
  world.harness.StepSeconds(1);
  EXPECT_EQ(world.Paused(), Strings{"intro"});
  service->UnpauseAllSounds();
  world.harness.StepSeconds(0.6);
  EXPECT_EQ(world.Sounding(), Strings{"tune_a"});
  world.harness.StepSeconds(3.2);
  EXPECT_EQ(world.Plays("tune_a"), 1);  // looping
  EXPECT_EQ(world.Plays("intro"), 1);

  // Without a fade the intro and then the music play on the active source.
  service->PlayBGM("tune_b", false, "intro");
  // No frame has passed since the call: the intro starts before PlayBGM returns.
  EXPECT_EQ(world.Sounding(), Strings{"intro"});
  world.harness.StepSeconds(0.6);
  EXPECT_EQ(world.Sounding(), Strings{"tune_b"});
  EXPECT_EQ(world.Sources().size(), 2u);
}

TEST(AudioServiceTest, APauseHoldsEveryRegisteredSoundAndStopAllAudioLeavesTheMusic) {
  AudioTestWorld world;
  auto* service = world.Start().get();
  service->PlayBGM("tune_a");
  service->PlayAudio("hum", false, true);
  service->PlayAudio("long", true, false);
  service->PauseAllSounds();
  EXPECT_TRUE(world.Sounding().empty());
  // "long" lasts no more than about 2.1 s when it is not held, so it would have ended by now.
  world.harness.StepSeconds(2.5);  // a held sound does not run out
  EXPECT_THAT(world.Paused(), ElementsAre("tune_a", "hum", "long"));
  service->UnpauseAllSounds();
  EXPECT_THAT(world.Sounding(), ElementsAre("tune_a", "hum", "long"));
  // Goes through the effect pool alone, while the pause above went through the registry, which
  // includes the music.
  service->StopAllAudio();
  EXPECT_THAT(world.Sounding(), ElementsAre("tune_a"));
}

}  // namespace
}  // namespace KxAudioService
