#pragma once

#include <memory>
#include <optional>

#include "startup/app_init/app_initializer.h"

namespace platform {
class IConsentPlatform;
class UrlOpener;
}  // namespace platform

namespace app {

// How the app begins, as main() does it: the app's scenes are registered, the consent flow is
// started over the consent platform, and the consent module's first scene opens; it opens the
// start-up scene once consent is settled (at once under the build configuration's
// UseLegacyGDPRFlow), whose AppInitializer starts the game.
class AppStart {
 public:
  static const char* const kFirstScene;

  struct Options {
    // The build configuration's flag when not given.
    std::optional<bool> useLegacyGDPRFlow;
    Plumvale2::AppInitializer::Options startup;
    // The outside services' stand-ins when not given.
    std::optional<Plumvale2::AppInitializer::Platforms> platforms;
  };

  AppStart() = delete;

  // Needs the runtime; the platform must live until the app quits.
  static void Start(std::shared_ptr<platform::IConsentPlatform> consentPlatform, Options options = {});
  // Registers every scene the app opens by name (a relaunch in tests registers them again).
  static void RegisterScenes(Plumvale2::AppInitializer::Options startup,
                             std::optional<Plumvale2::AppInitializer::Platforms> platforms);
};

}  // namespace app
