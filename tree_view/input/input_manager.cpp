/*
 * Turns finger input into touches on scene objects by two routes that meet in ProcessTouch. A tap
 * arrives through the tap listener's callback and touches at once. The swipe callbacks only switch
 * a flag, and LateUpdate polls the fingers while it is set. Awake connects the listeners, so their
 * handles must be set before it runs; a null handle leaves its route unconnected.
 */
#include "tree_view/input/input_manager.h"

#include <cmath>

#include "engine/collider_2d.h"
#include "engine/fingers.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_2d.h"
#include "foundation/events/swipe_event.h"
#include "foundation/game_services.h"
#include "tree_view/input/touch_receiver.h"

namespace Plumvale2::Input {

InputManager::InputManager()
    : InputManager(ServiceLocator::GameServices::GetService<KXUnity::Events::IEventManager>()) {}

InputManager::InputManager(std::shared_ptr<KXUnity::Events::IEventManager> eventManager)
    : eventManager(std::move(eventManager)) {}

InputManager* InputManager::CreateForScene(engine::GameObject* parent, engine::Camera* camera,
                                           std::shared_ptr<KXUnity::Events::IEventManager> eventManager) {
  auto* go = engine::GameObject::Create("InputManager", parent);
  const bool wasActive = go->ActiveSelf();
  // Wired before it wakes: the manager subscribes to its listeners in Awake.
  go->SetActive(false);
  auto* tap = go->AddComponent<TapListener>();
  tap->RequiredTapInterval = kSceneRequiredTapInterval;
  auto* swipe = go->AddComponent<SwipeListener>();
  auto* input = go->AddComponent<InputManager>(std::move(eventManager));
  input->Camera = camera;
  input->tapListener = tap;
  input->swipeListener = swipe;
  input->tapAndHoldRadius = kSceneTapAndHoldRadius;
  input->swipeCooldownTime = kSceneSwipeCooldownTime;
  go->SetActive(wasActive);
  return input;
}

void InputManager::Awake() {
  // A missing bus costs only the announcement: LateUpdate checks the pointer again and still
  // touches receivers.
  if (!eventManager) engine::Log::Error("InputManager: no event bus is registered; swipes are not announced");
  if (TapListener* tap = tapListener.Get()) tapSubscription = tap->OnFinger().Add(this, &InputManager::HandleTap);
  if (SwipeListener* swipe = swipeListener.Get()) {
    startSubscription = swipe->OnStartSwipe().Add(this, &InputManager::OnStartSwipe);
    endSubscription = swipe->OnEndSwipe().Add(this, &InputManager::OnEndSwipe);
  }
}

void InputManager::OnDestroy() {
  tapSubscription.Reset();
  startSubscription.Reset();
  endSubscription.Reset();
}

// Set as soon as a finger goes down, before it has moved; LateUpdate decides whether it moved
// enough.
void InputManager::OnStartSwipe(const engine::Finger&) { isSwiping = true; }

// Any finger going up ends the swipe for every finger, as the game has always played.
void InputManager::OnEndSwipe(const engine::Finger&) { isSwiping = false; }

void InputManager::LateUpdate() {
  if (!isSwiping) return;
  // Every finger, also those that went down over the interface: they swipe once off it.
  for (const engine::Finger* finger : engine::Fingers::GetFingers(false, false)) {
    if (!finger->Set) continue;
    // Measures this frame's step alone. With a radius of 4, a finger moving 3 pixels a frame is
    // skipped however far it gets in all, while a step of exactly 4 counts.
    if ((finger->ScreenPosition - finger->LastScreenPosition).Magnitude() < tapAndHoldRadius) continue;
    const double dx = static_cast<double>(finger->ScreenPosition.x) - finger->StartScreenPosition.x;
    const double dy = static_cast<double>(finger->ScreenPosition.y) - finger->StartScreenPosition.y;
    // Measures the whole way from the start, so a finger back on its starting point (distance 0,
    // below 0.01) is skipped for that frame.
    if (minimumValidSwipeDistance > std::sqrt(dx * dx + dy * dy)) continue;
    // Sent before the hit test, once per moving finger and frame, so a swipe over empty space or
    // the interface is announced too.
    if (eventManager) eventManager->DispatchEvent<Events::SwipeEvent>();
    ProcessTouch(*finger, finger->GetRay(Camera.Get()), swipeCooldownTime);
  }
}

// A cool-down of 0 starts none, so taps in quick succession each count.
void InputManager::HandleTap(const engine::Finger& finger) { ProcessTouch(finger, finger.GetRay(Camera.Get()), 0); }

void InputManager::ProcessTouch(const engine::Finger& finger, const engine::Ray& ray, float cooldownTime) {
  if (finger.IsOverGui) return;
  const engine::RaycastHit2D hit = engine::Physics2D::GetRayIntersection(ray);
  if (!hit) return;
  auto* receiver = hit.collider->gameObject()->GetComponent<TouchReceiver>();
  // A touch during the cool-down is dropped, not kept for later. This holds for taps too when a
  // swipe started the cool-down.
  if (receiver != nullptr && !receiver->IsCoolingDown()) receiver->Touch(finger, cooldownTime);
}

}  // namespace Plumvale2::Input
