#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_clip.h"

namespace engine {

// Where audio sources send their sounds: it plays voices (one play of one clip each). One backend
// is installed for the whole process; the headless one until the app installs another.
//
// Voice ids are unique across every backend of the run, so an id kept from a backend that has
// since been replaced is simply unknown to the new one: its calls do nothing and it reads as not
// alive. Main thread only.
class AudioBackend {
 public:
  using VoiceId = std::uint64_t;  // 0 is no voice

  struct VoiceSettings {
    float volume = 1;  // 0..1, linear
    float pitch = 1;   // playback rate, >= 0
    bool loop = false;
  };

  virtual ~AudioBackend() = default;

  // Starts `clip` from its beginning. Never returns 0, even when nothing can be heard (an empty
  // clip is a voice that has already ended).
  virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  // Started and neither stopped nor past the end of a non-looping clip; a paused voice is alive.
  virtual bool IsAlive(VoiceId voice) const = 0;
  // Seconds into the clip (within the current round of a loop); 0 for a voice that is not alive.
  virtual double Position(VoiceId voice) const = 0;

  // The installed backend (a headless one is made on first use).
  static AudioBackend& Current();
  // Installs `backend`, destroying the previous one; null installs a fresh headless backend.
  static void Set(std::unique_ptr<AudioBackend> backend);

 protected:
  static VoiceId NewVoiceId();
};

// Audio that only counts time. A voice advances by the unscaled frame time times its pitch (the
// time scale does not slow sounds; a paused runtime runs no frames, so its sounds stand still),
// and a non-looping voice ends when it reaches its clip's length. Positions are worked out from
// Time::UnscaledTime() when asked, so the backend needs no tick of its own. Every play is recorded
// for tests.
class HeadlessAudioBackend : public AudioBackend {
 public:
  struct PlayRecord {
    VoiceId voice;
    std::string clip;  // the clip's name
    VoiceSettings settings;
  };
  struct VoiceInfo {
    VoiceId voice;
    std::string clip;
    VoiceSettings settings;
    bool paused;
    double position;
  };

  // The latest plays this many are kept, oldest first.
  static constexpr std::size_t kPlayHistory = 4096;

  // Installs a fresh headless backend and returns it (tests start from an empty record this way).
  static HeadlessAudioBackend& Install();
  // The installed backend when it is a headless one, else null.
  static HeadlessAudioBackend* Installed();

  VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  bool IsAlive(VoiceId voice) const override;
  double Position(VoiceId voice) const override;

  const std::deque<PlayRecord>& Played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  // The voices alive now, in the order they were started.
  std::vector<VoiceInfo> Voices() const;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    VoiceSettings settings;
    bool paused = false;
    double position = 0;  // seconds into the clip at `mark`, unwrapped
    double mark = 0;      // unscaled time when `position` was taken
  };

  // Position now, unwrapped (it grows past the length for a loop).
  static double RawPosition(const Voice& voice);
  static bool Ended(const Voice& voice);
  // Folds the time run since the mark into the position, before a change of pitch, pause or loop.
  static void Settle(Voice& voice);
  Voice* Find(VoiceId voice);
  void DropEnded();

  std::map<VoiceId, Voice> voices_;
  std::deque<PlayRecord> played_;
};

}  // namespace engine
