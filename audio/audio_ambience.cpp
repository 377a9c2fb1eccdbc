/*
 * Plays one pair of music and looping effect at a time and remembers it. SetAmbience alone changes
 * the remembered pair; the stop and resume methods read it and leave it in place, which is why a
 * stopped channel can be resumed later without naming its key again.
 */
#include "audio/audio_ambience.h"

#include <stdexcept>
#include <utility>

#include "engine/log.h"

namespace Plumvale2::Audio {

AudioAmbience::AudioAmbience(std::shared_ptr<KxAudioService::IAudioService> audioService)
    : audioService(std::move(audioService)) {
  // The check goes through this-> because the parameter of the same name has already been moved
  // from.
  if (!this->audioService) throw std::invalid_argument("AudioAmbience: audio service can not be null");
}

std::string AudioAmbience::CurrentBGM() const { return currentAmbience ? currentAmbience->BGMClipKey() : std::string(); }

std::string AudioAmbience::CurrentSFX() const { return currentAmbience ? currentAmbience->SFXClipKey() : std::string(); }

void AudioAmbience::SetAmbience(std::optional<AmbienceConfig> newAmbience) {
  const std::string bgm = newAmbience ? newAmbience->BGMClipKey() : std::string();
  const std::string sfx = newAmbience ? newAmbience->SFXClipKey() : std::string();
  if (bgm.empty()) {
    audioService->StopBGM();
  } else {
    audioService->PlayBGM(bgm);
  }
  // Read before currentAmbience is replaced below; afterwards the old effect's key would be lost
  // and its loop could not be stopped.
  const std::string current = CurrentSFX();
  if (sfx.empty()) {
    // An equal key reaches neither branch, so setting the same pair twice leaves the loop running.
    if (!current.empty()) audioService->StopAudio(current);
  } else if (current != sfx) {
    if (!current.empty()) audioService->StopAudio(current);
    audioService->PlayAudio(sfx, false, true);
  }
  currentAmbience = std::move(newAmbience);
  // One line per change, so a log shows what the player was hearing.
  engine::Log::Info("[Audio] Ambience: " + (bgm.empty() && sfx.empty() ? std::string("none") : bgm + " + " + sfx));
}

void AudioAmbience::StopAmbienceBGM() { audioService->StopBGM(); }

void AudioAmbience::StopAmbienceSFX() {
  if (const std::string sfx = CurrentSFX(); !sfx.empty()) audioService->StopAudio(sfx);
}

void AudioAmbience::StopAmbience() {
  StopAmbienceBGM();
  StopAmbienceSFX();
}

void AudioAmbience::ResumeAmbienceBGM() {
  if (const std::string bgm = CurrentBGM(); !bgm.empty()) audioService->PlayBGM(bgm);
}

void AudioAmbience::ResumeAmbienceSFX() {
  if (const std::string sfx = CurrentSFX(); !sfx.empty()) audioService->PlayAudio(sfx, false, true);
}

void AudioAmbience::ResumeAmbience() {
  ResumeAmbienceBGM();
  ResumeAmbienceSFX();
}

}  // namespace Plumvale2::Audio
