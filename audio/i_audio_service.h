#pragma once

#include <functional>
#include <string>

#include "engine/event.h"

namespace KxAudioService {

// The game's sounds, asked for by sound key: effects on a pool of sources, music on two sources
// that can cross-fade, and two persisted channels (effects and music), each with a switch and a
// volume range. Main thread only.
//
// Switching a channel only stores the switch and raises its event: nothing playing is stopped,
// started or made quieter; callers stop and resume what they play (the ambience player does).
// A key that the sound configuration lacks, or whose clip can not be loaded, is logged and plays
// nothing.
//
// Every slot but the three-argument PlayAudio has a do-nothing default (switches read off), so a
// stand-in that only records effects needs nothing more; AudioService implements them all.
class IAudioService {
 public:
  using ChangeConfig = std::function<void(bool enabled)>;
  using ChangeConfigToken = engine::Event<bool>::Token;

  virtual ~IAudioService() = default;

  // The channels' switch events, raised with the new value when a switch changes.
  virtual ChangeConfigToken AddOnChangeBGMEnabled(ChangeConfig /*handler*/) { return 0; }
  virtual bool RemoveOnChangeBGMEnabled(ChangeConfigToken /*token*/) { return false; }
  virtual ChangeConfigToken AddOnChangeSFXEnabled(ChangeConfig /*handler*/) { return 0; }
  virtual bool RemoveOnChangeSFXEnabled(ChangeConfigToken /*token*/) { return false; }

  virtual bool BGMEnabled() const { return false; }
  virtual void SetBGMEnabled(bool /*enabled*/) {}
  virtual bool SFXEnabled() const { return false; }
  virtual void SetSFXEnabled(bool /*enabled*/) {}

  // Length of a music cross-fade, in milliseconds.
  virtual float BGMFadeTimeMillisec() const { return 0; }
  virtual void SetBGMFadeTimeMillisec(float /*millisec*/) {}

  // Plays a clip of the key as an effect, unless effects are switched off. `additively`: on a
  // source of its own even when a pooled source is idle; otherwise an idle pooled source (a
  // paused one counts as idle) is reused.
  virtual void PlayAudio(const std::string& audioName, bool additively, bool loop) = 0;
  // The same at a pitch picked uniformly between the two bounds.
  virtual void PlayAudio(const std::string& /*audioName*/, bool /*additively*/, bool /*loop*/,
                         float /*minPitchRange*/, float /*maxPitchRange*/) {}
  // Plays as PlayAudio and raises the volume from the effects' minimum to their maximum.
  virtual void AudioFadeIn(const std::string& /*audioName*/, bool /*additively*/, bool /*loop*/, float /*millisec*/) {}
  // Lowers the first live source of the name to the effects' minimum, then stops it.
  virtual void AudioFadeOut(const std::string& /*audioName*/, float /*millisec*/) {}
  // Stops the first live source registered under the name (a sound key or a clip name).
  virtual void StopAudio(const std::string& /*sndName*/) {}

  // Starts the music of the key, unless music is switched off or it already plays.
  virtual void PlayBGM(const std::string& /*musicName*/) {}
  // With `fade`, the new music fades in on the other music source while the old one fades out;
  // with an intro, the intro key plays once before the music loops.
  virtual void PlayBGM(const std::string& /*musicName*/, bool /*fade*/, const std::string& /*introName*/) {}
  virtual void StopBGM() {}
  // Stops every effect source; music plays on.
  virtual void StopAllAudio() {}

  // Apply the channel's volume to its existing sources.
  virtual void LoadBGMVolume() {}
  virtual void LoadSFXVolume() {}
  // Store a channel's volume range and apply it; nothing happens while the channel is off.
  virtual void SetBGMVolumes(float /*minVolume*/, float /*maxVolume*/) {}
  virtual void SetSFXVolumes(float /*minVolume*/, float /*maxVolume*/) {}

  // Pause, or resume, every registered sound, music included (around ads).
  virtual void PauseAllSounds() {}
  virtual void UnpauseAllSounds() {}
};

}  // namespace KxAudioService
