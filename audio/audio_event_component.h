#pragma once

#include <memory>
#include <string>

#include "audio/i_audio_service.h"
#include "engine/animation_event_receiver.h"
#include "engine/component.h"

namespace Plumvale2::Sfx {

// Lets animations play sounds: an animator on the same object fires events named after the
// methods below ("PlaySfx", "PlaySfxLoop", "PlaySfxAdditively", "PlaySfxAdditivelyLoop",
// "StopSfx", "PlayBGM", "StopBGM", "StopAllSFX") with the sound key as the argument; other
// events are left to other receivers. An empty key logs a warning and plays nothing. The audio
// service is taken from the service locator when the component starts.
class AudioEventComponent : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  void PlaySfx(const std::string& soundName);
  void PlaySfxLoop(const std::string& soundName);
  void PlaySfxAdditively(const std::string& soundName);
  void PlaySfxAdditivelyLoop(const std::string& soundName);
  void StopSfx(const std::string& soundName);
  void PlayBGM(const std::string& bgmName);
  void StopBGM();
  void StopAllSFX();

  void OnAnimationEvent(const engine::AnimationEvent& event) override;

 protected:
  void Start() override;

 private:
  // The service, unless the name is empty (then a warning is logged) or there is no service.
  KxAudioService::IAudioService* ServiceFor(const std::string& name, const char* what) const;

  std::shared_ptr<KxAudioService::IAudioService> audioService;
};

}  // namespace Plumvale2::Sfx
