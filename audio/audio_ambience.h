#pragma once

#include <memory>
#include <optional>
#include <string>

#include "audio/i_audio_ambience.h"
#include "audio/i_audio_service.h"

namespace Plumvale2::Audio {

// The ambience player over the audio service. The music goes through PlayBGM, which keeps a
// music that already plays; the ambient effect loops as a non-additive effect.
class AudioAmbience final : public IAudioAmbience {
 public:
  explicit AudioAmbience(std::shared_ptr<KxAudioService::IAudioService> audioService);

  void StopAmbience() override;
  void StopAmbienceBGM() override;
  void StopAmbienceSFX() override;
  void ResumeAmbience() override;
  void ResumeAmbienceBGM() override;
  void ResumeAmbienceSFX() override;
  void SetAmbience(std::optional<AmbienceConfig> newAmbience) override;
  std::string CurrentBGM() const override;
  std::string CurrentSFX() const override;

 private:

  std::shared_ptr<KxAudioService::IAudioService> audioService;
  std::optional<AmbienceConfig> currentAmbience;
};

}  // namespace Plumvale2::Audio
