#pragma once

#include <memory>

namespace engine {
class Scene;
}
namespace platform {
class UrlOpener;
}

namespace KorvixGames {

// The consent popup's scene "PopupPrivacyPoliceGDPR" as a builder: a canvas above the game's
// canvases and application popups, the background image (shown when the popup is the only
// scene), the overlay that dims the game (shown when it opens over other scenes), the background
// button, and the panel with its texts and buttons.
class PopupPrivacyPoliceGDPRScene {
 public:
  static constexpr const char* kName = "PopupPrivacyPoliceGDPR";
  static constexpr int kSortingOrder = 110;

  PopupPrivacyPoliceGDPRScene() = delete;

  // Registers the builder with the current runtime's scene manager; the links open through
  // `urlOpener`.
  static void Register(std::shared_ptr<platform::UrlOpener> urlOpener);
  static void Build(engine::Scene& scene, std::shared_ptr<platform::UrlOpener> urlOpener);
};

}  // namespace KorvixGames
