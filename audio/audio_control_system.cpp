/*
 * Turns the ad mediator's music calls into a pause and resume of the whole audio service, and
 * reports whether there is music to silence.
 */
#include "audio/audio_control_system.h"

#include <stdexcept>
#include <utility>

namespace Plumvale2::Audio {

AudioControlSystem::AudioControlSystem(std::shared_ptr<IAudioAmbience> audioAmbience,
                                       std::shared_ptr<KxAudioService::IAudioService> audioService)
    : audioAmbience(std::move(audioAmbience)), audioService(std::move(audioService)) {
  if (!this->audioAmbience) throw std::invalid_argument("AudioControlSystem: audio ambience can not be null");
  if (!this->audioService) throw std::invalid_argument("AudioControlSystem: audio service can not be null");
}

void AudioControlSystem::TurnMusicOn() { audioService->UnpauseAllSounds(); }

void AudioControlSystem::TurnMusicOff() { audioService->PauseAllSounds(); }

// The switch alone is not enough: with no pair set, or a pair with an empty music key, the answer
// is false.
bool AudioControlSystem::IsMusicEnabled() { return audioService->BGMEnabled() && !audioAmbience->CurrentBGM().empty(); }

}  // namespace Plumvale2::Audio
