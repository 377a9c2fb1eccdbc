#pragma once

#include <optional>

#include "features/little_bird/little_bird_config.h"
#include "features/little_bird/little_bird_services.h"

namespace engine {
class Scene;
}

namespace Plumvale2::LittleBird {

// The scene "AdBirdPopup": a canvas over the game with a full-screen background that takes every
// click and swipe, the panel with the reward (coin or gems and the amount with the video), the
// video and OK buttons, and an animator whose "Out" state ends in "ClosePopup".
class LittleBirdPopupScene {
 public:
  static constexpr const char* kSceneName = "AdBirdPopup";
  // Above the game and its HUD, below the application and consent popups.
  static constexpr int kSortingOrder = 90;
  static constexpr float kOutSeconds = 0.3f;

  // Stable names for the harness.
  static constexpr const char* kBackground = "AdBirdBackground";
  static constexpr const char* kPanel = "AdBirdPanel";
  static constexpr const char* kTitle = "AdBirdTitle";
  static constexpr const char* kBirdImage = "AdBirdImage";
  static constexpr const char* kRewardSC = "AdBirdRewardSC";
  static constexpr const char* kRewardHC = "AdBirdRewardHC";
  static constexpr const char* kAmountSC = "AdBirdAmountSC";
  static constexpr const char* kAmountHC = "AdBirdAmountHC";
  static constexpr const char* kVideoLabel = "AdBirdVideoText";
  static constexpr const char* kVideoButton = "AdBirdVideoButton";
  static constexpr const char* kOkButton = "AdBirdOkButton";

  LittleBirdPopupScene() = delete;

  // Registers the builder with the current runtime's scene manager.
  // Registers the builder with the current runtime's scene manager; each opening reads the
  // shipped configuration.
  static void Register(const LittleBirdServices& services);
  // The same with a configuration of the caller's (tests).
  static void Register(const LittleBirdServices& services, const Configs::LittleBirdConfig& config);
  static void Build(engine::Scene& scene, const LittleBirdServices& services,
                    std::optional<Configs::LittleBirdConfig> config);
};

}  // namespace Plumvale2::LittleBird
