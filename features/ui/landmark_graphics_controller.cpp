/*
 * Keeps the landmarks in the world in step with the levels the player owns. Start first shows the
 * levels the service already holds, then listens on the UI event bus for new purchases; both ways
 * end in UpdateLandmark. Without the landmarks service nothing is shown and no listener is added.
 */
#include "features/ui/landmark_graphics_controller.h"

#include <string>

#include "engine/game_object.h"
#include "features/i_landmarks_service.h"
#include "features/ui/purchased_landmark_ui_event.h"
#include "features/ui/service_lookup.h"

namespace Plumvale2::Landmarks::UI {

LandmarkGraphicsController::LandmarkGraphicsController(std::vector<LandmarkGraphics> graphics) {
  for (const LandmarkGraphics& pair : graphics)
    landmarksGraphics.push_back({pair.LandmarkType, engine::Handle<engine::Animator>(pair.LandmarkAnimator),
                                 engine::Handle<engine::SpriteRenderer>(pair.LandmarkSprite)});
}

void LandmarkGraphicsController::Start() {
  using FeaturesUI::LookupService;
  landmarksService =
      LookupService<ILandmarksService>("LandmarkGraphicsController", "ILandmarksService", "the landmarks in the world");
  if (!landmarksService) return;
  // Passing false keeps owned landmarks from playing their entrance again each time the scene
  // starts.
  for (const LandmarkEntry& entry : landmarksService->GetLandmarks()) UpdateLandmark(entry.Name, entry.Level, false);
  uiMediator = LookupService<UIService::IUIMediator>("LandmarkGraphicsController", "IUIMediator", "a landmark bought");
  if (uiMediator)
    purchasedToken = uiMediator->RegisterEventCallback<PurchasedLandmarkUIEvent>(
        [this](const PurchasedLandmarkUIEvent* e) { UpdateLandmark(e->LandmarkType, e->LandmarkLevel, true); });
}

void LandmarkGraphicsController::OnDestroy() {
  // The callback holds `this`, so it must be gone before the component is.
  if (uiMediator) uiMediator->UnRegisterEventCallback<PurchasedLandmarkUIEvent>(purchasedToken);
}

void LandmarkGraphicsController::UpdateLandmark(LandmarkEnum type, int level, bool wasPurchased) {
  // Level 0 means not owned: the object stays as the scene built it.
  if (level <= 0) return;
  for (Pair& pair : landmarksGraphics) {
    if (pair.type != type) continue;
    engine::Animator* animator = pair.animator.Get();
    if (!animator) return;
    // Switched on before the trigger is set, so that it reaches an active animator.
    animator->gameObject()->SetActive(true);
    if (engine::SpriteRenderer* sprite = pair.sprite.Get(); sprite && landmarksService) {
      const std::string image = landmarksService->GetLandmarkLevelConfig(type, level).Image;
      if (!image.empty()) sprite->SetSprite({image});
    }
    // Level 1 just bought gives "In", level 1 at start "Level_1", and level 3 gives "Level_3"
    // either way.
    animator->SetTrigger(level == 1 && wasPurchased ? std::string(LANDMARK_IN_ANIMATION)
                                                    : "Level_" + std::to_string(level));
    return;
  }
}

}  // namespace Plumvale2::Landmarks::UI
