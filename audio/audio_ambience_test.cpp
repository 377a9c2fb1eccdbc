/*
 * Checks the ambience player and the ad sound control against a real audio service in a test
 * world. The tests set pairs, flip the channel switches or pause, and then compare the list of
 * keys that are sounding. The order in that list matters: a sound that was started again moves to
 * the end, while one that played on keeps its place.
 */
#include "audio/audio_ambience.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_control_system.h"
#include "audio/audio_test_world.h"
#include "audio/sound_names.h"

namespace Plumvale2::Audio {
namespace {

using plumtest::AudioTestWorld;
using Strings = std::vector<std::string>;

class AudioAmbienceTest : public ::testing::Test {
 protected:
  AudioTestWorld world;
  std::shared_ptr<KxAudioService::AudioService> service = world.Start();
  // Declared after service, which it is built from; members are initialised in the order of
  // declaration.
  AudioAmbience ambience{service};
};

TEST_F(AudioAmbienceTest, TheGameplayPairSetTwicePlaysOnWithoutRestarting) {
  ambience.SetAmbience(AmbienceConfig::Gameplay());
  EXPECT_EQ(world.Sounding(), (Strings{"bgm_gameplay_loop", "sfx_ambience_birds_loop"}));
  world.harness.Step();
  ambience.SetAmbience(AmbienceConfig::Gameplay());
  // The sounding list alone would look the same after a restart, so the number of plays is checked
  // as well.
  EXPECT_EQ(world.Plays("bgm_gameplay_loop"), 1);
  EXPECT_EQ(world.Plays("sfx_ambience_birds_loop"), 1);
  world.harness.StepSeconds(3.5);  // both loop
  EXPECT_EQ(world.Sounding(), (Strings{"bgm_gameplay_loop", "sfx_ambience_birds_loop"}));
  EXPECT_EQ(ambience.CurrentBGM(), SoundNames::BGM_GAMEPLAY_LOOP);
}

TEST_F(AudioAmbienceTest, TheRainPairReplacesBothSoundsAndNoPairStopsThem) {
  ambience.SetAmbience(AmbienceConfig::Gameplay());
  ambience.SetAmbience(AmbienceConfig::Rain());
  EXPECT_EQ(world.Sounding(), (Strings{"bgm_rain_loop", "sfx_ambience_rain_loop"}));
  EXPECT_EQ(ambience.CurrentBGM(), SoundNames::BGM_RAIN_LOOP);
  world.harness.StepSeconds(2.5);
  EXPECT_EQ(world.Plays("sfx_ambience_rain_loop"), 1);  // looping
  ambience.SetAmbience(AmbienceConfig::Gameplay());  // power rain ends
  EXPECT_EQ(world.Sounding(), (Strings{"bgm_gameplay_loop", "sfx_ambience_birds_loop"}));

  ambience.SetAmbience(std::nullopt);
  EXPECT_TRUE(world.Sounding().empty());
  EXPECT_EQ(ambience.CurrentBGM(), "");
}

TEST_F(AudioAmbienceTest, APairWithOneKeyStopsWhatTheOtherKeyPlayed) {
  ambience.SetAmbience(AmbienceConfig::Gameplay());
  // The effect key is the one already playing, so only the music stops and the birds loop on.
  ambience.SetAmbience(AmbienceConfig("", SoundNames::SFX_AMBIENCE_BIRDS_LOOP));
  EXPECT_EQ(world.Sounding(), Strings{"sfx_ambience_birds_loop"});
  // The reverse case: the rain music starts and the empty effect key stops the birds.
  ambience.SetAmbience(AmbienceConfig(SoundNames::BGM_RAIN_LOOP, ""));
  EXPECT_EQ(world.Sounding(), Strings{"bgm_rain_loop"});
}

// The settings popup stops a channel's ambience with its switch and resumes it when switched on.
TEST_F(AudioAmbienceTest, StopAndResumeFollowTheSwitchesAndKeepThePair) {
  ambience.SetAmbience(AmbienceConfig::Gameplay());
  service->SetBGMEnabled(false);
  ambience.StopAmbienceBGM();
  EXPECT_EQ(world.Sounding(), Strings{"sfx_ambience_birds_loop"});
  service->SetBGMEnabled(true);
  ambience.ResumeAmbienceBGM();
  // The music now comes second because it was started anew, while the birds were never
  // interrupted.
  EXPECT_EQ(world.Sounding(), (Strings{"sfx_ambience_birds_loop", "bgm_gameplay_loop"}));

  service->SetSFXEnabled(false);
  ambience.StopAmbienceSFX();
  ambience.ResumeAmbienceSFX();  // effects are off: nothing starts
  EXPECT_EQ(world.Sounding(), Strings{"bgm_gameplay_loop"});
  service->SetSFXEnabled(true);
  ambience.ResumeAmbienceSFX();
  // This time the effect was the one restarted, so the order is turned round again.
  EXPECT_EQ(world.Sounding(), (Strings{"bgm_gameplay_loop", "sfx_ambience_birds_loop"}));

  ambience.StopAmbience();
  EXPECT_TRUE(world.Sounding().empty());
  ambience.ResumeAmbience();
  EXPECT_EQ(world.Sounding(), (Strings{"bgm_gameplay_loop", "sfx_ambience_birds_loop"}));
  EXPECT_EQ(ambience.CurrentBGM(), SoundNames::BGM_GAMEPLAY_LOOP);
}

// Adds the control system on top of the same service. It takes its ambience as a shared pointer,
// hence a second ambience object beside the inherited one.
class AudioControlSystemTest : public AudioAmbienceTest {
 protected:
  std::shared_ptr<AudioAmbience> sharedAmbience = std::make_shared<AudioAmbience>(service);
  AudioControlSystem control{sharedAmbience, service};
};

// Both conditions have to hold. In the last two rows the switch is on, but there is no music key,
// so the music does not count as enabled.
TEST_F(AudioControlSystemTest, MusicCountsAsEnabledWhenSwitchedOnWithAmbienceMusic) {
  struct Case {
    bool musicOn;
    std::optional<AmbienceConfig> ambience;
    bool enabled;
  };
  const Case cases[] = {
      {true, AmbienceConfig::Gameplay(), true},
      {false, AmbienceConfig::Gameplay(), false},
      {false, AmbienceConfig::Rain(), false},
      {true, std::nullopt, false},
      {true, AmbienceConfig("", SoundNames::SFX_AMBIENCE_BIRDS_LOOP), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ambience ? c.ambience->BGMClipKey() + "/" + c.ambience->SFXClipKey() : "none");
    service->SetBGMEnabled(c.musicOn);
    sharedAmbience->SetAmbience(c.ambience);
    EXPECT_EQ(control.IsMusicEnabled(), c.enabled);
  }
}

TEST_F(AudioControlSystemTest, AfterAnAdEverythingItsPauseHeldResumesWithMusicOnOrOff) {
  for (const bool musicOn : {true, false}) {
    SCOPED_TRACE(musicOn);
    service->SetBGMEnabled(true);
    // StopAllAudio at the end of a round silences the birds without the ambience noticing. Without
    // this reset the second round would set the same effect key again, take it as still playing
    // and start nothing.
    sharedAmbience->SetAmbience(std::nullopt);
    service->SetBGMEnabled(musicOn);
    sharedAmbience->SetAmbience(AmbienceConfig::Gameplay());
    service->PlayAudio("long", true, false);
    const Strings before = world.Sounding();
    // With music on these are the music, the birds and "long"; with music off only the two
    // effects.
    ASSERT_EQ(before.size(), musicOn ? 3u : 2u);

    control.TurnMusicOff();  // the ad starts
    EXPECT_TRUE(world.Sounding().empty());
    world.harness.StepSeconds(1);
    control.TurnMusicOn();  // the ad is over
    // Equal in order too, and with music off the resume must not bring in music that was not
    // playing before.
    EXPECT_EQ(world.Sounding(), before);
    world.harness.StepSeconds(2.5);
    service->StopAllAudio();
  }
}

}  // namespace
}  // namespace Plumvale2::Audio
