#pragma once

#include "engine/vector.h"

namespace Plumvale2::GameSceneBuilder {

inline constexpr const char* kSceneName = "GameScene";

// Registers the "GameScene" builder with engine::SceneManager (once per runtime). The builder
// makes the scene's objects in the start order of docs/architecture.md ("The game scene"); its
// components look up the services they need when they start.
void Register();

// The names of the scene's objects, for the harness and the scenes that reach into it.
inline constexpr const char* kGameRoot = "GameRoot";
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kVirtualCameras = "VirtualCameras";
inline constexpr const char* kStageCameraPrefix = "StageCamera";  // StageCamera0 .. StageCamera3
inline constexpr const char* kTierCameraPrefix = "TierCamera";    // TierCamera1, TierCamera2
inline constexpr const char* kCameraScroller = "CameraScroller";
inline constexpr const char* kFlashCanvas = "FlashCanvas";
inline constexpr const char* kFlashImage = "TierTransitionFlash";
inline constexpr const char* kWorldCanvas = "WorldCanvas";
inline constexpr const char* kPlumvaleUI = "PlumvaleUI";
inline constexpr const char* kObjectPool = "ObjectPool";
inline constexpr const char* kInputManager = "InputManager";
inline constexpr const char* kVisualTree = "VisualTree";
inline constexpr const char* kVisualTreeController = "VisualTreeController";
inline constexpr const char* kBackgrounds = "Backgrounds";  // "Tier1_Sky" .. "Tier3_Sky"
inline constexpr const char* kQuestsCanvas = "QuestsCanvas";
inline constexpr const char* kIntroCanvas = "IntroCanvas";
inline constexpr const char* kUserIdCanvas = "UserIdCanvas";
inline constexpr const char* kUserIdLabel = "UserIdText";

inline constexpr int kStageCameraCount = 4;
inline constexpr int kTierCameraCount = 2;
// Sorting orders of the scene's own screen-space canvases: the flash over the tree and under
// every interface canvas (0 and up), the quest panel over the HUD (10) but under the power-rain
// and landmarks panels (12), which it stays beside; the user id above the game's interface.
inline constexpr int kFlashSortingOrder = -10;
inline constexpr int kQuestsSortingOrder = 11;
inline constexpr int kIntroSortingOrder = 20;
inline constexpr int kUserIdSortingOrder = 40;
// The tree's transitions rebuild while the flash of "Configs/Fx/TierTransitionAnimationConfig" is
// white (in 0.25 s, held 0.3 s) and report once it has faded (out 0.5 s).
inline constexpr float kUpgradeTreeOnCameraDelay = 0.4f;
inline constexpr float kFinishAfterUpgradeDelay = 0.65f;

// The overseer collection: over the tree, under the HUD (10), whose bottom bar opens and closes
// it. The fame phone stands above the bottom bar's right end until the bar holds it.
inline constexpr const char* kOverseerScreenCanvas = "OverseerScreenCanvas";
inline constexpr int kOverseerScreenSortingOrder = 5;
inline constexpr const char* kFamePhoneCanvas = "FamePhoneCanvas";
inline constexpr int kFamePhoneSortingOrder = 9;  // under the panels the bottom bar opens
// From the screen's lower right corner.
inline constexpr engine::Vector2 kFamePhonePosition{-130, 350};

}  // namespace Plumvale2::GameSceneBuilder
