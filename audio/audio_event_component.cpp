/*
 * Turns animation events into calls on the audio service. An event's name selects a method, its
 * argument becomes the sound key, and ServiceFor stands between the two to filter out empty keys
 * and a missing service. The service is fetched once in Start, so events that arrive earlier play
 * nothing.
 */
#include "audio/audio_event_component.h"

#include <functional>
#include <map>

#include "engine/game_object.h"
#include "engine/log.h"
#include "foundation/game_services.h"

namespace Plumvale2::Sfx {

void AudioEventComponent::Start() {
  audioService = ServiceLocator::GameServices::GetService<KxAudioService::IAudioService>();
}

// The parameter what only words the warning, "Sound" or "BGM". Callers must test the result, since
// null stands for both an empty name and an absent service.
KxAudioService::IAudioService* AudioEventComponent::ServiceFor(const std::string& name, const char* what) const {
  if (name.empty()) {
    engine::Log::Warning(std::string(what) + " name is null in animator: " + gameObject()->Name() + "!");
    return nullptr;
  }
  return audioService.get();
}

void AudioEventComponent::PlaySfx(const std::string& soundName) {
  // The two flags are additive and loop, in that order; the four play methods differ only in them.
  if (auto* audio = ServiceFor(soundName, "Sound")) audio->PlayAudio(soundName, false, false);
}

void AudioEventComponent::PlaySfxLoop(const std::string& soundName) {
  if (auto* audio = ServiceFor(soundName, "Sound")) audio->PlayAudio(soundName, false, true);
}

void AudioEventComponent::PlaySfxAdditively(const std::string& soundName) {
  if (auto* audio = ServiceFor(soundName, "Sound")) audio->PlayAudio(soundName, true, false);
}

void AudioEventComponent::PlaySfxAdditivelyLoop(const std::string& soundName) {
  if (auto* audio = ServiceFor(soundName, "Sound")) audio->PlayAudio(soundName, true, true);
}

void AudioEventComponent::StopSfx(const std::string& soundName) {
  if (auto* audio = ServiceFor(soundName, "Sound")) audio->StopAudio(soundName);
}

void AudioEventComponent::PlayBGM(const std::string& bgmName) {
  if (auto* audio = ServiceFor(bgmName, "BGM")) audio->PlayBGM(bgmName);
}

void AudioEventComponent::StopBGM() {
  // There is no name to check here, so the service is tested directly instead of through
  // ServiceFor.
  if (audioService) audioService->StopBGM();
}

void AudioEventComponent::StopAllSFX() {
  if (audioService) audioService->StopAllAudio();
}

void AudioEventComponent::OnAnimationEvent(const engine::AnimationEvent& event) {
  using Method = void (AudioEventComponent::*)(const std::string&);
  static const std::map<std::string, Method, std::less<>> kWithName = {
      {"PlaySfx", &AudioEventComponent::PlaySfx},
      {"PlaySfxLoop", &AudioEventComponent::PlaySfxLoop},
      {"PlaySfxAdditively", &AudioEventComponent::PlaySfxAdditively},
      {"PlaySfxAdditivelyLoop", &AudioEventComponent::PlaySfxAdditivelyLoop},
      {"StopSfx", &AudioEventComponent::StopSfx},
      {"PlayBGM", &AudioEventComponent::PlayBGM},
  };
  // Names are matched exactly, and an unknown one falls through without a warning because it may
  // belong to another receiver on the object.
  if (const auto it = kWithName.find(event.name); it != kWithName.end()) {
    (this->*(it->second))(event.argument);
  } else if (event.name == "StopBGM") {
    StopBGM();
  } else if (event.name == "StopAllSFX") {
    StopAllSFX();
  }
}

}  // namespace Plumvale2::Sfx
