#pragma once

#include <memory>

#include "engine/audio_backend.h"

namespace engine::sdl {

// Real sound through SDL2_mixer: the device is opened at 44.1 kHz stereo, each clip is converted
// to the device's format once (kept while the clip lives), and each voice plays on a mixer
// channel of its own (channels are added as needed, up to 256). Volume maps linearly onto the
// mixer's 0..128.
//
// Limits of the mixer: pitch is not applied (the clip plays at its own speed; a warning is logged
// once), and a loop switched on during a play takes effect at the next play (switching it off
// ends the play at the end of the round under way). Positions are measured on the steady clock.
//
// Owns SDL's audio subsystem while alive; one at a time. Install it after the window exists and
// replace it (AudioBackend::Set(nullptr)) before the window goes, since the window's teardown
// quits all of SDL.
class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the audio device. When there is none (no sound card, a CI machine) a warning is logged
  // and a headless backend is returned instead, so the game runs on in silence.
  // SDL_AUDIODRIVER=dummy opens a device that plays to nowhere.
  static std::unique_ptr<AudioBackend> Open();

  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  bool IsAlive(VoiceId voice) const override;
  double Position(VoiceId voice) const override;

  // The device as opened (SDL may grant another rate or channel count than asked for).
  int DeviceFrequency() const;
  int DeviceChannels() const;

 private:
  struct Impl;
  explicit SdlAudioBackend(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
