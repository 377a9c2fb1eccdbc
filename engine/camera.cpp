/*
 * Maps between world and screen for a rotatable orthographic camera, and keeps the process-wide
 * list of enabled cameras that Main chooses from. Enabling and disabling maintain that list. Both
 * conversions take their numbers from CurrentView, so one undoes the other while screen size and
 * transform stay the same. Overlay cameras are stacked by Handle, and entries whose camera is gone
 * are skipped or swept out.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {
namespace {

struct Registry {
  std::vector<Camera*> enabled;  // in the order they were enabled
  Camera::ScreenSizeSource screenSize;
};

Registry& R() {
  // Never deleted, so a camera destroyed late in program exit can still take itself off the list.
  static Registry* registry = new Registry();
  return *registry;
}

void Unregister(Camera* camera) { std::erase(R().enabled, camera); }

}  // namespace

Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
  // Removing first keeps one entry per camera and puts a camera enabled again last.
  Unregister(this);
  R().enabled.push_back(this);
}

void Camera::OnDisable() { Unregister(this); }

bool Camera::DrawsLayer(int layer) const {
  // The range is tested before the shift, since shifting by a negative count is undefined. Layer 3
  // reads bit 3.
  return layer >= 0 && layer < GameObject::kLayerCount && (cullingMask_ >> layer & 1u) != 0;
}

bool Camera::Draws(const GameObject& object) const { return DrawsLayer(object.Layer()); }

void Camera::AddToStack(Camera* overlay) {
  const std::string who = "Camera::AddToStack(" + gameObject()->Name() + "): ";
  if (overlay == nullptr || overlay == this) {
    Log::Error(who + "refused " + (overlay == nullptr ? "a null camera" : "itself"));
    return;
  }
  if (renderType_ != CameraRenderType::Base) {
    Log::Error(who + "an overlay camera has no stack; refused " + overlay->gameObject()->Name());
    return;
  }
  if (overlay->renderType_ != CameraRenderType::Overlay) {
    Log::Error(who + "refused the base camera " + overlay->gameObject()->Name());
    return;
  }
  std::erase_if(stack_, [](const Handle<Camera>& h) { return !h; });
  for (const auto& h : stack_)
    if (h.Get() == overlay) return;
  stack_.emplace_back(overlay);
}

bool Camera::RemoveFromStack(Camera* overlay) {
  bool removed = false;
  std::erase_if(stack_, [&](const Handle<Camera>& h) {
    // Dead handles are swept out as well but do not count as a removal, and null matches no live
    // camera, so the result tells whether `overlay` was stacked.
    if (h && h.Get() != overlay) return false;
    removed = removed || (h && overlay != nullptr);
    return true;
  });
  return removed;
}

std::vector<Camera*> Camera::Stack() const {
  std::vector<Camera*> cameras;
  for (const auto& h : stack_)
    if (Camera* c = h.Get()) cameras.push_back(c);
  return cameras;
}

// A tagged base camera wins over an untagged one enabled earlier; without a tagged one the first
// enabled base camera is taken, and null is returned if there is none.
Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : R().enabled) {
    if (c->renderType_ != CameraRenderType::Base) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (first == nullptr) first = c;
  }
  return first;
}

void Camera::SetScreenSizeSource(ScreenSizeSource source) { R().screenSize = std::move(source); }

Vector2 Camera::ScreenSize() {
  const auto& source = R().screenSize;
  Vector2 size = source ? source() : Vector2{1080, 1920};
  // A zero-sized window (minimised) would divide by zero below.
  return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}

bool Camera::ScreenIsEmpty() {
  const auto& source = R().screenSize;
  if (!source) return false;
  const Vector2 size = source();
  // Reads the source itself, as ScreenSize would raise a zero to 1; the negation makes NaN count
  // as empty.
  return !(size.x >= 1 && size.y >= 1);
}

float Camera::Aspect() const {
  const Vector2 screen = ScreenSize();
  return screen.x / screen.y;
}

Camera::View Camera::CurrentView() const {
  View v;
  v.screen = ScreenSize();
  // The conversion to screen divides by the half extent, so it must not be zero. Size 5 on a 1080
  // x 1920 screen gives half extents of 2.8125 by 5.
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
  // The direction is +z for every pixel, as an orthographic view has parallel rays; the origin
  // lies at the near plane's depth.
  return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane_}), {0, 0, 1}};
}

}  // namespace engine
