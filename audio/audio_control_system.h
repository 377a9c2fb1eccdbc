#pragma once

#include <memory>

#include "audio/i_audio_ambience.h"
#include "audio/i_audio_control_system.h"
#include "audio/i_audio_service.h"

namespace Plumvale2::Audio {

// The game's side of the ad mediator's sound control: pausing and resuming go to the audio
// service's PauseAllSounds and UnpauseAllSounds, so resuming brings back everything the pause
// held, effects included, whatever the music switch says.
class AudioControlSystem final : public KorvixGames::MaxMediator::IAudioControlSystem {
 public:
  AudioControlSystem(std::shared_ptr<IAudioAmbience> audioAmbience,
                     std::shared_ptr<KxAudioService::IAudioService> audioService);

  void TurnMusicOn() override;
  void TurnMusicOff() override;
  bool IsMusicEnabled() override;

 private:
  std::shared_ptr<IAudioAmbience> audioAmbience;
  std::shared_ptr<KxAudioService::IAudioService> audioService;
};

}  // namespace Plumvale2::Audio
