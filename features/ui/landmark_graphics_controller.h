#pragma once

#include <memory>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/sprite_renderer.h"
#include "features/landmark_enum.h"
#include "foundation/i_ui_mediator.h"

namespace Plumvale2::Landmarks {
class ILandmarksService;
}

namespace Plumvale2::Landmarks::UI {

// A landmark standing in the world: its animator ("In", "Level_{n}") and its picture.
struct LandmarkGraphics {
  LandmarkEnum LandmarkType;
  engine::Animator* LandmarkAnimator = nullptr;
  engine::SpriteRenderer* LandmarkSprite = nullptr;
};

// Shows every landmark with a level around the tree, and plays a level just bought: "In" for the
// first, "Level_{n}" for a later one.
class LandmarkGraphicsController final : public engine::Component {
 public:
  static constexpr const char* LANDMARK_IN_ANIMATION = "In";

  explicit LandmarkGraphicsController(std::vector<LandmarkGraphics> landmarksGraphics);

  void UpdateLandmark(LandmarkEnum type, int level, bool wasPurchased);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct Pair {
    LandmarkEnum type;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::SpriteRenderer> sprite;
  };
  std::vector<Pair> landmarksGraphics;
  std::shared_ptr<ILandmarksService> landmarksService;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  UIService::IUIMediator::ListenerToken purchasedToken;
};

}  // namespace Plumvale2::Landmarks::UI
