#pragma once

#include <memory>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/finger.h"
#include "engine/handle.h"
#include "engine/ray.h"
#include "engine/subscription.h"
#include "foundation/i_event_manager.h"
#include "tree_view/input/swipe_listener.h"
#include "tree_view/input/tap_listener.h"

namespace Plumvale2::Input {

// Turns fingers into touches of scene objects. After every frame's updates (LateUpdate) each
// moving finger of a swipe sends a SwipeEvent and touches the receiver under it; a tap that the
// tap listener lets through touches without a cool-down. The fields are the scene's wiring and
// are read from Awake on.
class InputManager : public engine::Component {
 public:
  // Looks the event bus up in the service locator.
  InputManager();
  explicit InputManager(std::shared_ptr<KXUnity::Events::IEventManager> eventManager);

  engine::Handle<engine::Camera> Camera;  // null: the main camera
  engine::Handle<TapListener> tapListener;
  engine::Handle<SwipeListener> swipeListener;
  // A finger that moved less than this many pixels since the previous frame is holding.
  float tapAndHoldRadius = 0;
  // The least distance in pixels between where a finger went down and where it is, for a swipe.
  double minimumValidSwipeDistance = 0.01;
  float swipeCooldownTime = 0.05f;

  bool IsSwiping() const { return isSwiping; }

  // The game scene's values: a finger resting on a branch jitters by a pixel or two and collects
  // nothing; one tap collects once.
  static constexpr float kSceneTapAndHoldRadius = 4;
  static constexpr float kSceneSwipeCooldownTime = 0.05f;
  static constexpr int kSceneRequiredTapInterval = 0;

  // The scene's "InputManager" object under `parent` (null: a scene root) with both listeners,
  // wired and set to the scene's values, casting rays through `camera` (null: the main camera).
  static InputManager* CreateForScene(engine::GameObject* parent, engine::Camera* camera,
                                      std::shared_ptr<KXUnity::Events::IEventManager> eventManager);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void HandleTap(const engine::Finger& finger);
  void OnStartSwipe(const engine::Finger& finger);
  void OnEndSwipe(const engine::Finger& finger);
  void ProcessTouch(const engine::Finger& finger, const engine::Ray& ray, float cooldownTime);

  std::shared_ptr<KXUnity::Events::IEventManager> eventManager;
  bool isSwiping = false;
  engine::Subscription tapSubscription;
  engine::Subscription startSubscription;
  engine::Subscription endSubscription;
};

}  // namespace Plumvale2::Input
