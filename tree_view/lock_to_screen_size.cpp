/*
 * Sets a uniform scale equal to the world distance that sizeOnScreen pixels span at the object's
 * depth. Start looks the main camera up once, and each later Apply measures through it anew.
 */
#include "tree_view/lock_to_screen_size.h"

#include <cmath>

#include "engine/game_object.h"

namespace Plumvale2 {

void LockToScreenSize::Start() {
  mainCamera = engine::Camera::Main();
  isStarted = true;
  Apply();
}

void LockToScreenSize::OnEnable() {
  // Before Start no camera has been looked up; Start does the first Apply itself.
  if (isStarted) Apply();
}

void LockToScreenSize::Update() {
  if (runOnUpdate) Apply();
}

void LockToScreenSize::Apply() {
  const engine::Camera* camera = mainCamera.Get();
  if (camera == nullptr || engine::Camera::ScreenIsEmpty()) return;
  engine::Transform& t = gameObject()->GetTransform();
  const engine::Vector3 screen = camera->WorldToScreenPoint(t.Position());
  const engine::Vector3 bottom = camera->ScreenToWorldPoint(screen);
  // Keeps the object's own depth, screen.z, so both points lie equally far from the camera. With
  // 40 world units over 1920 pixels, 100 pixels give a scale of about 2.08.
  const engine::Vector3 top = camera->ScreenToWorldPoint({screen.x, screen.y + sizeOnScreen, screen.z});
  const float d = (top - bottom).Magnitude();
  if (!std::isfinite(d)) return;
  t.SetLocalScale({d, d, d});
}

}  // namespace Plumvale2
