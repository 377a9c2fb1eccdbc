#pragma once

namespace engine {
class Scene;
}
namespace Plumvale2::Fx {
class CameraScroller;
}

namespace Plumvale2::Hud {

class BottomHud;
class TopHud;
class RightHud;
class MainHud;

// Builds the HUD bars into the game scene: one screen-space canvas over the tree with the top,
// bottom and right bars, the left group and the main HUD. Object names are stable for the
// harness and QA (docs/architecture.md lists them).
class HudBarsBuilder {
 public:
  // Over the tree and the stage flash, under the intro (20) and every popup.
  static constexpr int kSortingOrder = 10;
  // Reference units of the bars and of the hard-currency counter hanging below the top bar's right
  // end, for the screens that must stay clear of them.
  static constexpr float kTopBarHeight = 190;
  static constexpr float kHardCurrencyDrop = 110;  // the counter's bottom edge, below the bar's
  static constexpr float kHardCurrencyWidth = 240;
  static constexpr float kHardCurrencyHeight = 90;
  static constexpr float kHardCurrencyInset = 30;  // from the screen's right edge
  // The bottom bar stands on a strip kept free for the user-id label in the lower left corner.
  static constexpr float kBottomBarHeight = 210;
  static constexpr float kUserIdStrip = 64;

  static constexpr const char* kHudCanvas = "HudCanvas";
  static constexpr const char* kTopHud = "TopHud";
  static constexpr const char* kMoneyText = "MoneyText";
  static constexpr const char* kRankGroup = "RankGroup";
  static constexpr const char* kRankText = "RankText";
  static constexpr const char* kSettingsButton = "SettingsButton";
  static constexpr const char* kSurveyButtonGroup = "SurveyButtonGroup";
  static constexpr const char* kSurveyButton = "SurveyButton";
  static constexpr const char* kHardCurrencyButton = "HardCurrencyButton";
  static constexpr const char* kHardCurrencyText = "HardCurrencyText";
  static constexpr const char* kLeftHud = "LeftHud";
  static constexpr const char* kRightHud = "RightHud";
  static constexpr const char* kTierUpButton = "TierUpButton";
  static constexpr const char* kTierDownButton = "TierDownButton";
  static constexpr const char* kBottomHud = "BottomHud";
  static constexpr const char* kUpgradeMenuButton = "UpgradeMenuButton";
  static constexpr const char* kPowerRainButton = "PowerRainButton";
  static constexpr const char* kLandmarksButton = "LandmarksButton";
  static constexpr const char* kShopButton = "ShopButton";
  static constexpr const char* kOverseersButtonGroup = "OverseersButtonGroup";
  static constexpr const char* kOverseersButton = "OverseersButton";
  static constexpr const char* kMainHud = "MainHud";

  // The bars' views, for the builder that wires the panels (BottomHud::SetUpgradePanel, ...).
  struct Bars {
    TopHud* topHud = nullptr;
    BottomHud* bottomHud = nullptr;
    RightHud* rightHud = nullptr;
    MainHud* mainHud = nullptr;
  };

  HudBarsBuilder() = delete;

  static Bars Build(engine::Scene& scene, Fx::CameraScroller* cameraScroller);
};

}  // namespace Plumvale2::Hud
