#pragma once

#include <string>
#include <utility>

#include "audio/sound_names.h"

namespace Plumvale2::Audio {

// A music key and a looping ambient effect key that play together; either may be empty.
class AmbienceConfig {
 public:
  AmbienceConfig(std::string bgmClipKey, std::string sfxClipKey)
      : bgmClipKey(std::move(bgmClipKey)), sfxClipKey(std::move(sfxClipKey)) {}

  // The two pairs the game sets: the gameplay pair, and the rain pair of power rain.
  static AmbienceConfig Gameplay() { return {SoundNames::BGM_GAMEPLAY_LOOP, SoundNames::SFX_AMBIENCE_BIRDS_LOOP}; }
  static AmbienceConfig Rain() { return {SoundNames::BGM_RAIN_LOOP, SoundNames::SFX_AMBIENCE_RAIN_LOOP}; }

  const std::string& BGMClipKey() const { return bgmClipKey; }
  const std::string& SFXClipKey() const { return sfxClipKey; }

 private:
  std::string bgmClipKey;
  std::string sfxClipKey;
};

}  // namespace Plumvale2::Audio
