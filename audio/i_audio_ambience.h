#pragma once

#include <optional>
#include <string>

#include "audio/ambience_config.h"

namespace Plumvale2::Audio {

// Keeps one music track and one looping ambient effect playing together. Main thread only.
class IAudioAmbience {
 public:
  virtual ~IAudioAmbience() = default;

  // Stop or resume what the current pair plays; the pair itself stays.
  virtual void StopAmbience() = 0;
  virtual void StopAmbienceBGM() = 0;
  virtual void StopAmbienceSFX() = 0;
  virtual void ResumeAmbience() = 0;
  virtual void ResumeAmbienceBGM() = 0;
  virtual void ResumeAmbienceSFX() = 0;
  // Switches to the pair (none stops both); what the new pair shares with the old one plays on.
  virtual void SetAmbience(std::optional<AmbienceConfig> newAmbience) = 0;
  // The current pair's music key; empty when there is no pair.
  virtual std::string CurrentBGM() const = 0;
  // The current pair's ambient effect key; empty when there is no pair.
  virtual std::string CurrentSFX() const = 0;
};

}  // namespace Plumvale2::Audio
