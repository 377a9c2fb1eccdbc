/*
 * Runs the audio backend against SDL's dummy driver, so real mixer channels, conversion and timing
 * are used without a sound card. Most tests open a backend, cast it to the SDL type to prove that
 * the silent fallback was not taken, and then follow voices by id. One plays through an
 * AudioSource with the backend installed globally, and the last names a driver that does not exist
 * to force the fallback.
 */
#include "engine/sdl/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"

namespace engine::sdl {
namespace {

// A 440 Hz sine with the same sample repeated for each channel of a frame. Two seconds of mono at
// 22050 Hz is 44100 samples.
std::shared_ptr<AudioClip> Tone(double seconds, int channels, int frequency) {
  const auto frames = static_cast<std::size_t>(seconds * frequency);
  std::vector<std::int16_t> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    const auto s = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / frequency));
    for (int c = 0; c < channels; ++c) samples.push_back(s);
  }
  return AudioClip::FromSamples("tone", std::move(samples), channels, frequency);
}

// The dummy driver consumes sound in real time without a sound card.
std::unique_ptr<AudioBackend> OpenDummy() {
  // SDL reads the variable when its audio starts, so it has to be set before Open.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return SdlAudioBackend::Open();
}

TEST(SdlAudioBackendTest, PlaysPausesAndStopsOnTheDummyDevice) {
  LogCapture log;
  auto backend = OpenDummy();
  auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
  ASSERT_NE(sdl, nullptr) << "the dummy audio device did not open";
  EXPECT_GT(sdl->DeviceFrequency(), 0);
  EXPECT_GT(sdl->DeviceChannels(), 0);

  // Stereo at the device rate and mono at another rate are both converted.
  const auto stereo = Tone(2, 2, 44100);
  const auto mono = Tone(2, 1, 22050);
  const auto a = sdl->Play(stereo, {.volume = 0.5f, .pitch = 1, .loop = false});
  const auto b = sdl->Play(mono, {.volume = 1, .pitch = 1, .loop = true});
  EXPECT_TRUE(sdl->IsAlive(a));
  EXPECT_TRUE(sdl->IsAlive(b));
  EXPECT_GE(sdl->Position(a), 0);
  EXPECT_LT(sdl->Position(a), 2);

  sdl->SetVolume(a, 0.25f);
  sdl->SetPaused(a, true);
  EXPECT_TRUE(sdl->IsAlive(a));  // a paused voice is alive
  sdl->SetPaused(a, false);
  sdl->Stop(a);
  EXPECT_FALSE(sdl->IsAlive(a));
  // A stopped voice is no longer recorded, so its position reads as 0 and not as where it stopped.
  EXPECT_EQ(sdl->Position(a), 0);
  EXPECT_TRUE(sdl->IsAlive(b));
  sdl->Stop(b);
  EXPECT_FALSE(sdl->IsAlive(b));
  EXPECT_FALSE(log.Contains(LogType::Error, "SDL audio"));
  // Pitch stays at 1 and no loop is switched on during a play, so neither of the mixer's limits
  // should be reported.
  EXPECT_FALSE(log.Contains(LogType::Warning, "SDL audio"));
}

TEST(SdlAudioBackendTest, AShortClipEndsByItselfWhileALoopGoesOn) {
  auto backend = OpenDummy();
  auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
  ASSERT_NE(sdl, nullptr);
  // The clip is a temporary, so after this statement only the backend's voice keeps it and its
  // samples alive.
  const auto blip = sdl->Play(Tone(0.05, 1, 44100), {});
  const auto loop = sdl->Play(Tone(0.05, 1, 44100), {.volume = 1, .pitch = 1, .loop = true});
  // Not a speed check: the device plays in real time, so the end comes after the clip's length;
  // the bound only keeps a broken build from hanging.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (sdl->IsAlive(blip) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(sdl->IsAlive(blip));
  EXPECT_TRUE(sdl->IsAlive(loop));
  // A looping position is wrapped to the clip's length, however many rounds have passed during the
  // wait.
  EXPECT_LT(sdl->Position(loop), 0.05 + 1e-9);

  sdl->SetLoop(loop, false);  // ends with the round under way
  while (sdl->IsAlive(loop) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(sdl->IsAlive(loop));
}

TEST(SdlAudioBackendTest, MoreVoicesThanChannelsGetChannelsAndAReusedChannelIsNotTheOldVoice) {
  auto backend = OpenDummy();
  auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
  ASSERT_NE(sdl, nullptr);
  const auto clip = Tone(1, 2, 44100);
  std::vector<AudioBackend::VoiceId> voices;
  // Forty voices exceed the 16 channels the mixer starts with, so the pool must grow to 32 and
  // then to 64. They all loop, so none can end and give up its channel early.
  for (int i = 0; i < 40; ++i) voices.push_back(sdl->Play(clip, {.volume = 1, .pitch = 1, .loop = true}));
  for (const auto v : voices) EXPECT_TRUE(sdl->IsAlive(v));
  sdl->Stop(voices[3]);
  // Channels are searched from 0 upwards, so the fourth voice's channel is found before the idle
  // ones beyond the fortieth.
  const auto next = sdl->Play(clip, {});  // takes the freed channel
  EXPECT_FALSE(sdl->IsAlive(voices[3]));
  EXPECT_TRUE(sdl->IsAlive(next));
  sdl->Stop(voices[3]);  // must not halt the channel's new voice
  EXPECT_TRUE(sdl->IsAlive(next));
}

TEST(SdlAudioBackendTest, ASourcePlaysThroughTheInstalledDevice) {
  TestHarness harness;
  AudioBackend::Set(OpenDummy());
  ASSERT_NE(dynamic_cast<SdlAudioBackend*>(&AudioBackend::Current()), nullptr);
  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->SetClip(Tone(1, 2, 44100));
  source->SetLoop(true);
  source->Play();
  harness.Step(3);
  EXPECT_TRUE(source->IsPlaying());
  source->Pause();
  // The source reports a paused sound as not playing, although the backend counts a paused voice
  // as alive.
  EXPECT_FALSE(source->IsPlaying());
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  // Removes the device while the harness still exists, and leaves no SDL backend installed for
  // later tests.
  AudioBackend::Set(nullptr);
}

TEST(SdlAudioBackendTest, WithoutADeviceTheGameRunsOnTheHeadlessBackend) {
  LogCapture log;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto backend = SdlAudioBackend::Open();
  // Put back at once, as the environment is shared by every test in the process.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_NE(dynamic_cast<HeadlessAudioBackend*>(backend.get()), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Warning, "No audio device"));
  const auto voice = backend->Play(Tone(0.1, 1, 44100), {});
  EXPECT_TRUE(backend->IsAlive(voice));
}

}  // namespace
}  // namespace engine::sdl
