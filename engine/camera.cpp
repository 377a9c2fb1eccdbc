#include "engine/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/game_object.h"

namespace engine {
namespace {

struct Registry {
  std::vector<Camera*> enabled;  // in the order they were enabled
  Camera::ScreenSizeSource screenSize;
};

Registry& R() {
  static Registry* registry = new Registry();
  return *registry;
}

void Unregister(Camera* camera) { std::erase(R().enabled, camera); }

}  // namespace

Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
  Unregister(this);
  R().enabled.push_back(this);
}

void Camera::OnDisable() { Unregister(this); }

Camera* Camera::Main() {
  const auto& cameras = R().enabled;
  for (Camera* c : cameras)
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::SetScreenSizeSource(ScreenSizeSource source) { R().screenSize = std::move(source); }

Vector2 Camera::ScreenSize() {
  const auto& source = R().screenSize;
  Vector2 size = source ? source() : Vector2{1080, 1920};
  // A zero-sized window (minimised) would divide by zero below.
  return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}

float Camera::Aspect() const {
  const Vector2 screen = ScreenSize();
  return screen.x / screen.y;
}

Camera::View Camera::CurrentView() const {
  View v;
  v.screen = ScreenSize();
  const float size = orthographicSize_ > 0 ? orthographicSize_ : 1e-6f;
  v.halfExtent = {size * v.screen.x / v.screen.y, size};
  const Transform& t = gameObject()->GetTransform();
  v.position = t.Position();
  const float radians = t.Rotation() * std::numbers::pi_v<float> / 180.0f;
  v.cos = std::cos(radians);
  v.sin = std::sin(radians);
  return v;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const View v = CurrentView();
  const Vector3 d = world - v.position;
  // Into the camera's frame: rotate by minus its rotation.
  const float x = v.cos * d.x + v.sin * d.y;
  const float y = -v.sin * d.x + v.cos * d.y;
  return {(x / v.halfExtent.x + 1) * 0.5f * v.screen.x, (y / v.halfExtent.y + 1) * 0.5f * v.screen.y, d.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const View v = CurrentView();
  const float x = (screen.x / v.screen.x * 2 - 1) * v.halfExtent.x;
  const float y = (screen.y / v.screen.y * 2 - 1) * v.halfExtent.y;
  return {v.position.x + v.cos * x - v.sin * y, v.position.y + v.sin * x + v.cos * y, v.position.z + screen.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane_}), {0, 0, 1}};
}

}  // namespace engine
