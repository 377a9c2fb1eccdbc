#pragma once

namespace engine {
class Scene;
}

namespace Plumvale2::OverseerService::UI::AssignPopup {

// The scene "ManagerAssignPopup" as a builder, with its two card templates. The builder takes the
// overseer service and the scene loader from the service locator when the popup opens (a missing
// one fails the load with the service named), the back key and the UI bus when there are any.
class ManagerAssignPopupScene {
 public:
  static constexpr const char* kNoneCellTemplate = "ManagerAssignNoneCell";
  static constexpr const char* kAssignCellTemplate = "ManagerAssignCell";
  // Over the game's screens, under the level-up popup (60) and the application popups.
  static constexpr int kSortingOrder = 55;

  static constexpr const char* kRoot = "ManagerAssignPopup";
  static constexpr const char* kBackdrop = "ManagerAssignPopupBackdrop";
  static constexpr const char* kPanel = "ManagerAssignPopupPanel";
  static constexpr const char* kTitle = "ManagerAssignPopupTitle";
  static constexpr const char* kCloseButton = "ManagerAssignPopupCloseButton";
  static constexpr const char* kList = "ManagerAssignPopupList";
  static constexpr const char* kConfirmButton = "ManagerAssignPopupConfirmButton";
  static constexpr const char* kCollectionButton = "ManagerAssignPopupCollectionButton";
  static constexpr const char* kNoneCard = "AssignCard_None";

  ManagerAssignPopupScene() = delete;

  // Registers the scene and its templates with the current runtime.
  static void Register();
  static void Build(engine::Scene& scene);
};

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
