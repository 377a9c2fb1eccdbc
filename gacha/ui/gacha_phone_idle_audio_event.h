#pragma once

#include <memory>

#include "audio/audio_event_component.h"
#include "engine/animation_event_receiver.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Gacha::UI {

// Rings the phone when its animation says so (the event "PlayPhoneIdleSounds"): the vintage phone
// for a free draw, the modern one for a common draw, through the AudioEventComponent beside it.
class GachaPhoneIdleAudioEvent final : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* kEventName = "PlayPhoneIdleSounds";

  GachaPhoneIdleAudioEvent(std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader, Sfx::AudioEventComponent* audio)
      : sceneLoader(std::move(sceneLoader)), audio(audio) {}

  void PlayPhoneIdleSounds();
  void OnAnimationEvent(const engine::AnimationEvent& event) override;

 private:
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  engine::Handle<Sfx::AudioEventComponent> audio;
};

}  // namespace Plumvale2::Gacha::UI
