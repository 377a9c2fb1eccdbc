#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class GameObject;
class Scene;
}  // namespace engine
namespace Plumvale2::Hud {
class IUpgradePanel;
}

namespace Plumvale2::GameEconomy::UI {

// Builds the upgrade panel into the game scene and registers its two pooled templates.
class UpgradePanelBuilder {
 public:
  // Pooled templates (data/ObjectPoolConfig.json).
  static constexpr const char* kUpgradeButtonTemplate = "UpgradeButtonUI";
  static constexpr const char* kGrowTreeButtonTemplate = "GrowTreeButtonUI";

  // Objects, for the harness. A branch button is "UpgradeButton_<branch>" with its texts
  // "UpgradeButtonPrice_<branch>" and "UpgradeButtonLevel_<branch>".
  static constexpr const char* kUpgradeCanvas = "UpgradeUI";
  static constexpr const char* kModal = "UpgradeModal";
  static constexpr const char* kButtonsHolder = "UpgradeButtonsHolder";
  static constexpr const char* kUpgradeButtonPrefix = "UpgradeButton_";
  static constexpr const char* kUpgradeButtonPricePrefix = "UpgradeButtonPrice_";
  static constexpr const char* kUpgradeButtonLevelPrefix = "UpgradeButtonLevel_";
  static constexpr const char* kGrowTreeButton = "GrowTreeButton";
  static constexpr const char* kGrowTreePrice = "GrowTreePrice";
  static constexpr const char* kGrowTreeRank = "GrowTreeRank";
  static constexpr const char* kGrowTreeLock = "GrowTreeLock";
  static constexpr const char* kMultiplierButton = "UpgradeMultiplierButton";
  static constexpr const char* kMultiplierLabel = "UpgradeMultiplierLabel";
  static constexpr const char* kTouchCard = "TouchUpgradeCard";
  static constexpr const char* kTouchButton = "TouchUpgradeButton";
  static constexpr const char* kTouchCost = "TouchUpgradeCost";
  static constexpr const char* kTouchLevel = "TouchUpgradeLevel";
  static constexpr const char* kTouchCapacity = "TouchUpgradeCapacity";
  static constexpr const char* kTouchIncrement = "TouchUpgradeIncrement";
  static constexpr const char* kTouchStars = "TouchUpgradeStars";
  static constexpr const char* kTouchBarFill = "TouchUpgradeBarFill";
  static constexpr const char* kCloseButton = "UpgradeCloseButton";

  // Above the world and the tree's own canvases, below the HUD's popups.
  static constexpr int kSortingOrder = 10;
  // World units per canvas unit of the buttons on the world canvas: the main camera shows 16
  // world units over the 1920 units of the screen canvas, so the buttons keep their screen size.
  static constexpr float kWorldUnitsPerCanvasUnit = 16.0f / 1920.0f;

  // The panel's screen canvas "UpgradeUI" as a root object of `scene`, and the buttons' holder
  // under `worldCanvas` (the game scene's world-space canvas). Registers the templates first.
  // The view, for the bottom bar.
  static Plumvale2::Hud::IUpgradePanel* Build(engine::Scene& scene, engine::GameObject& worldCanvas);
  // The two pooled templates, in the current runtime (a second call replaces them).
  static void RegisterTemplates();

  static std::shared_ptr<const engine::AnimatorController> GrowButtonAnimatorController();
  static std::shared_ptr<const engine::AnimatorController> StarsAnimatorController();
  static std::shared_ptr<const engine::AnimatorController> MultiplierAnimatorController();
};

}  // namespace Plumvale2::GameEconomy::UI
