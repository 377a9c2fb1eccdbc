#pragma once

#include <memory>

namespace engine {
class Scene;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}
namespace Plumvale2::Localization {
class ILocalization;
}

namespace Shop::UI {

// The scene "PurchaseSuccessPopup" as a builder: a backdrop that takes every click meant for
// what lies below, a card with the product's picture, the thank-you line and the OK button.
class PurchaseSuccessPopupScene {
 public:
  static constexpr const char* kName = "PurchaseSuccessPopup";
  // Over the game's canvases and the shop, below the application popups (100).
  static constexpr int kSortingOrder = 60;
  static constexpr const char* kBackdrop = "PurchaseSuccessBackdrop";
  static constexpr const char* kImage = "PurchaseSuccessImage";
  static constexpr const char* kDescription = "PurchaseSuccessDescription";
  static constexpr const char* kConfirmButton = "PurchaseSuccessConfirmButton";

  struct Services {
    std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader;
    std::shared_ptr<Plumvale2::Localization::ILocalization> localization;
  };

  PurchaseSuccessPopupScene() = delete;

  // Registers the builder with the current runtime's scene manager.
  static void Register(Services services);
  static void Build(engine::Scene& scene, const Services& services);
};

}  // namespace Shop::UI
