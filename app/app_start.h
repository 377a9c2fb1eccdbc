#pragma once

#include <memory>

namespace platform {
class IConsentPlatform;
}

namespace app {

// How the app begins, as main() does it: the app's scenes are registered, the consent flow is
// started over the consent platform, and the consent module's first scene opens; it opens the
// widgets demonstration once consent is settled, until the game's start-up scene takes over.
class AppStart {
 public:
  static const char* const kFirstScene;

  AppStart() = delete;

  // Needs the runtime; the platform must live until the app quits.
  static void Start(std::shared_ptr<platform::IConsentPlatform> consentPlatform);
};

}  // namespace app
