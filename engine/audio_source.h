#pragma once

#include <memory>
#include <vector>

#include "engine/audio_backend.h"
#include "engine/audio_clip.h"
#include "engine/component.h"

namespace engine {

// Plays a clip through the installed AudioBackend, as the audio source of the engine the game was
// designed for does:
// - Play always starts the clip from its beginning (a paused play is dropped); it is refused, with
//   a warning, while the source is disabled or its object inactive. Setting another clip stops
//   the clip playing.
// - Pause holds the position and IsPlaying reads false until UnPause; Stop forgets it.
// - Volume, pitch, loop and mute apply at once to what is playing.
// - A one-shot plays its clip once beside the main clip, at the source's volume times its scale;
//   Stop and Pause take the one-shots along, and IsPlaying is true while one plays.
// - Disabling or destroying the source stops everything it plays. With PlayOnAwake (the default)
//   the clip starts each time the source is enabled.
// - While the application is paused (Runtime::SetPaused) the source's voices are paused in the
//   backend and resume with the application; IsPlaying is unchanged by it.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);

  float Volume() const { return volume_; }
  // Clamped to 0..1 (NaN reads as 0).
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  // Clamped to 0..3 (NaN reads as 1); backwards playback is not supported.
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

  // The main clip or a one-shot is sounding, not paused.
  bool IsPlaying() const;
  // Seconds into the main clip (the original's `time`), held while paused; 0 once it is stopped
  // or has ended.
  double PlaybackTime() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  struct OneShot {
    AudioBackend::VoiceId voice;
    float scale;
  };

  bool MayPlay() const;
  float EffectiveVolume(float scale) const;
  bool BackendPaused() const;
  // Applies the current pause state to every voice.
  void ApplyPause();
  void ApplyVolume();
  void StopAll();
  void DropEndedOneShots();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool paused_ = false;  // by Pause, until UnPause, Play or Stop
  AudioBackend::VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
