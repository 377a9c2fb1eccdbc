#pragma once

#include "engine/vector.h"

namespace engine {
class GameObject;
}

namespace Plumvale2::FamePhone::UI {

class PhoneUI;

// Builds the fame phone button under `parent` (a screen-space canvas or the bottom bar), its
// centre at `position` from the parent's centre. Services come from the service locator when
// the phone starts.
class PhoneUIBuilder {
 public:
  static constexpr const char* kPhone = "FamePhone";
  static constexpr const char* kPicture = "FamePhonePicture";
  static constexpr const char* kBar = "FamePhoneBar";
  static constexpr const char* kBarFill = "FamePhoneBarFill";
  static constexpr const char* kCallsText = "FamePhoneCallsText";
  static constexpr const char* kPhoneSprite = "Gacha/Phone_Modern";

  PhoneUIBuilder() = delete;

  static PhoneUI* Build(engine::GameObject& parent, engine::Vector2 position);
};

}  // namespace Plumvale2::FamePhone::UI
