#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class Scene;
}

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// The scene "ManagerPopup" as a builder, with its templates (the fruit cost cell
// "ManagerPopupFruitCostCell" and the rising stat text "ManagerPopupStatFeedback"). The builder
// takes the overseer service, the wallet, the scene loader and the back key from the service
// locator when the popup opens (a missing one fails the load with the service named).
class ManagerPopupScene {
 public:
  static constexpr const char* kFruitCostCellTemplate = "ManagerPopupFruitCostCell";
  static constexpr const char* kStatFeedbackTemplate = "ManagerPopupStatFeedback";
  // Above the game's screens, below the application popups.
  static constexpr int kSortingOrder = 60;

  ManagerPopupScene() = delete;

  // Registers the scene and its templates with the current runtime.
  static void Register();
  static void Build(engine::Scene& scene);
  // "In" then, on the trigger "Out", "Out", whose clip ends in the "ClosePopup" event.
  static std::shared_ptr<const engine::AnimatorController> PopupAnimatorController();
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
