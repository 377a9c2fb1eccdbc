#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/i_camera_projection.h"
#include "engine/ray.h"
#include "engine/vector.h"

namespace engine {

// An orthographic camera covering the whole screen. It stands at its object's world position,
// turned by its world rotation about z, and looks along +z: a larger z is farther away. Screen
// points are pixels, origin bottom-left, y up; their z is the distance ahead of the camera.
class Camera : public Component, public ICameraProjection {
 public:
  ~Camera() override;

  // Half the view's height in world units; default 5.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // Rays start on the near plane; default 0.3 and 1000 as clip planes.
  float NearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
  float FarClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
  // Width over height of the screen.
  float Aspect() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector2 WorldToScreen(Vector3 world) const override { return WorldToScreenPoint(world).XY(); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // From the near plane through the screen point, along the view direction.
  Ray ScreenPointToRay(Vector3 screen) const;

  // The first enabled camera tagged "MainCamera", else the first enabled camera, in the order
  // they were enabled; null when there is none.
  static Camera* Main();

  // The screen in pixels; 1080 x 1920 unless a source is set (null restores that default).
  using ScreenSizeSource = std::function<Vector2()>;
  static void SetScreenSizeSource(ScreenSizeSource source);
  static Vector2 ScreenSize();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // View half-extents in world units, and the camera's place.
  struct View {
    Vector2 screen;
    Vector2 halfExtent;
    Vector3 position;
    float cos = 1;
    float sin = 0;
  };
  View CurrentView() const;

  float orthographicSize_ = 5;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000;
};

}  // namespace engine
