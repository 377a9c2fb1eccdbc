/*
 * Turns a screen press into calls on the handlers of one object. It casts a ray from the main
 * camera, gathers the hit object's handler components, then calls those still live.
 */
#include "engine/collider_pointer_down.h"

#include <vector>

#include "engine/camera.h"
#include "engine/collider_2d.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/physics_2d.h"

namespace engine {

void ColliderPointerDown::Press(Vector2 screenPosition) {
  Camera* camera = Camera::Main();
  if (camera == nullptr) return;
  const RaycastHit2D hit = Physics2D::GetRayIntersection(camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0}));
  if (!hit) return;
  // Handles: a handler may destroy its object or another handler's component.
  std::vector<Handle<Component>> receivers;
  // The list is complete before the first call, so a handler that adds or removes components
  // cannot disturb this loop.
  for (Component* component : hit.collider->gameObject()->Components())
    if (dynamic_cast<IColliderPointerDownHandler*>(component) != nullptr) receivers.emplace_back(component);
  for (const Handle<Component>& receiver : receivers) {
    Component* component = receiver.Get();
    // Checked just before each call, because an earlier handler may have destroyed or disabled
    // this one.
    if (component == nullptr || !component->IsActiveAndEnabled()) continue;
    detail::RunGuarded(
        [&] { dynamic_cast<IColliderPointerDownHandler*>(component)->OnColliderPointerDown(screenPosition); });
  }
}

}  // namespace engine
