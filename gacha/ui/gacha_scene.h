#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class Scene;
}

namespace Plumvale2::Gacha::UI {

// The cut-scene "Gacha" as a builder: a phone rings (vintage for a free draw, modern for a common
// one) until the player taps, then the drawn overseer is revealed with its avatar, picture,
// name, rarity, description, card and, when just won, the new tag. The builder takes the overseer
// service and the scene loader from the service locator when the scene opens (a missing one fails
// the load with the service named), and the back key service when there is one.
class GachaScene {
 public:
  static constexpr const char* kSceneName = "Gacha";
  // Over the game's screens and the overseer popup, below the application popups.
  static constexpr int kSortingOrder = 70;
  static constexpr const char* kVintagePhoneSprite = "Gacha/Phone_Vintage";
  static constexpr const char* kModernPhoneSprite = "Gacha/Phone_Modern";

  GachaScene() = delete;

  static void Register();
  static void Build(engine::Scene& scene);

  // The stage: "Waiting", "Ringing" on "play", "Reveal" on "Click".
  static std::shared_ptr<const engine::AnimatorController> StageController();
  // The phone: "Idle", then "Simple" (vintage) or "Fancy" (modern), each ringing on entry.
  static std::shared_ptr<const engine::AnimatorController> PhoneController();
  // The new tag: shown while the bool "IsNew" holds.
  static std::shared_ptr<const engine::AnimatorController> NewTagController();
};

}  // namespace Plumvale2::Gacha::UI
