#pragma once

#include "engine/handle.h"

namespace engine {
class Button;
class GameObject;
class Scene;
}  // namespace engine
namespace Plumvale2::PowerRain::UI {
class PowerRainButton;
class PowerRainUI;
class RainEffects;
}  // namespace Plumvale2::PowerRain::UI
namespace Plumvale2::Landmarks::UI {
class LandmarkGraphicsController;
class LandmarksUI;
}  // namespace Plumvale2::Landmarks::UI

namespace Plumvale2::FeaturesUI {

// What the game scene's builder hands on: the panels to the bottom bar
// (BottomHud::SetPowerRainPanel(powerRainPanel), SetLandmarksScreen(landmarksScreen), and its
// LandmarksButtonClicked to landmarksPanel->Show()).
struct FeatureScreens {
  engine::Handle<PowerRain::UI::PowerRainUI> powerRainPanel;
  engine::Handle<Landmarks::UI::LandmarksUI> landmarksPanel;
  // The landmarks panel's object, as the bar knows it.
  engine::Handle<engine::GameObject> landmarksScreen;
  engine::Handle<PowerRain::UI::PowerRainButton> powerRainButton;
  engine::Handle<PowerRain::UI::RainEffects> rainEffects;
  engine::Handle<Landmarks::UI::LandmarkGraphicsController> landmarkGraphics;
};

// Builds the power-rain button, panel and rain effects, the landmarks panel and the landmarks in
// the world into the game scene. Object names are stable for the harness (docs/architecture.md).
class FeatureScreensBuilder {
 public:
  // The panels over the HUD bars (10), under the intro (20); the rain over the tree, under the HUD.
  static constexpr int kPanelsSortingOrder = 12;
  static constexpr int kRainSortingOrder = 5;

  static constexpr const char* kPanelsCanvas = "FeaturePanelsCanvas";
  static constexpr const char* kRainCanvas = "RainEffectsCanvas";
  static constexpr const char* kLandmarksWorld = "LandmarksWorld";
  // The power-rain button (a stand-in of this name when no bar slot is given) and its view.
  static constexpr const char* kPowerRainButton = "PowerRainButton";
  static constexpr const char* kPowerRainButtonView = "PowerRainButtonView";
  static constexpr const char* kPowerRainCooldownBar = "PowerRainCooldownBar";
  // The power-rain panel.
  static constexpr const char* kPowerRainPanel = "PowerRainPanel";
  static constexpr const char* kPowerRainPanelContent = "PowerRainPanelContent";
  static constexpr const char* kMakeRainButton = "PowerRainMakeRainButton";
  static constexpr const char* kWatchAdButton = "PowerRainWatchAdButton";
  static constexpr const char* kPowerRainCloseButton = "PowerRainCloseButton";
  static constexpr const char* kMultiplierBar = "PowerRainMultiplierBar";
  static constexpr const char* kMultiplierText = "PowerRainMultiplierText";
  static constexpr const char* kRewardedGroup = "PowerRainRewardedGroup";
  static constexpr const char* kMaxLabel = "PowerRainMaxLabel";
  // The rain effects.
  static constexpr const char* kRainEffects = "RainEffects";
  static constexpr const char* kRainGroup = "RainGroup";
  static constexpr const char* kRainBadge = "RainBadge";
  static constexpr const char* kRainMultiplierText = "RainMultiplierText";
  static constexpr const char* kRainTimeBar = "RainTimeBar";
  static constexpr const char* kRainTimeBarFill = "RainTimeBarFill";
  // The landmarks panel; a row is "LandmarkRow_<landmark>" with its buy button
  // "LandmarkBuyButton_<landmark>", title "LandmarkTitle_<landmark>", price "LandmarkBuyText_<landmark>".
  static constexpr const char* kLandmarksPanel = "LandmarksPanel";
  static constexpr const char* kLandmarksPanelContent = "LandmarksPanelContent";
  static constexpr const char* kLandmarksItems = "LandmarksItems";
  static constexpr const char* kLandmarksProgressText = "LandmarksProgressText";
  static constexpr const char* kLandmarksProgressFill = "LandmarksProgressFill";
  static constexpr const char* kLandmarksCloseButton = "LandmarksCloseButton";
  static constexpr const char* kLandmarkRowPrefix = "LandmarkRow_";
  static constexpr const char* kLandmarkBuyButtonPrefix = "LandmarkBuyButton_";
  static constexpr const char* kLandmarkTitlePrefix = "LandmarkTitle_";
  static constexpr const char* kLandmarkBuyTextPrefix = "LandmarkBuyText_";
  // A landmark in the world: "Landmark_<landmark>".
  static constexpr const char* kWorldLandmarkPrefix = "Landmark_";

  FeatureScreensBuilder() = delete;

  // `powerRainSlot` is the bottom bar's power-rain button; without one a stand-in of the same name
  // is made on the panels' canvas, which opens the panel itself.
  static FeatureScreens Build(engine::Scene& scene, engine::Button* powerRainSlot = nullptr);

  // Build's parts, in its order: the world's landmarks, the rain (on its canvas), the panels (on
  // theirs), the button's view beside them.
  static Landmarks::UI::LandmarkGraphicsController* BuildWorldLandmarks(engine::Scene& scene);
  static engine::GameObject& ScreenCanvas(engine::Scene& scene, const char* name, int sortingOrder);
  static PowerRain::UI::RainEffects* BuildRainEffects(engine::GameObject& canvas);
  static PowerRain::UI::PowerRainUI* BuildPowerRainPanel(engine::GameObject& canvas);
  static Landmarks::UI::LandmarksUI* BuildLandmarksPanel(engine::GameObject& canvas);
  // The cooldown bar and the "Off"/"On" animator on `slot`, and the view on a new child of `holder`.
  static PowerRain::UI::PowerRainButton* BuildPowerRainButton(engine::GameObject& holder, engine::Button& slot);
};

}  // namespace Plumvale2::FeaturesUI
