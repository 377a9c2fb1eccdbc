#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/i_camera_projection.h"
#include "engine/ray.h"
#include "engine/vector.h"

namespace engine {

class GameObject;

// A base camera draws the world first; an overlay camera draws only as part of a base camera's
// stack, after it, over its picture.
enum class CameraRenderType { Base, Overlay };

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

  // Which object layers it draws: bit n for layer n (GameObject::Layer); all by default.
  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
  std::uint32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  bool DrawsLayer(int layer) const;
  bool Draws(const GameObject& object) const;

  CameraRenderType RenderType() const { return renderType_; }
  void SetRenderType(CameraRenderType type) { renderType_ = type; }

  // The overlay cameras a base camera draws after itself, in order (what DrawList::Build makes
  // of them: see there). Destroyed ones drop out. Adding a camera already there does nothing;
  // adding itself, a null, a base camera, or adding to an overlay camera is refused with an error.
  void AddToStack(Camera* overlay);
  // False when it was not there.
  bool RemoveFromStack(Camera* overlay);
  std::vector<Camera*> Stack() const;

  // The first enabled base camera tagged "MainCamera", else the first enabled base camera, in the
  // order they were enabled; null when there is none.
  static Camera* Main();

  // The screen in pixels; 1080 x 1920 unless a source is set (null restores that default).
  using ScreenSizeSource = std::function<Vector2()>;
  static void SetScreenSizeSource(ScreenSizeSource source);
  static Vector2 ScreenSize();
  // The source reports a side of 0 (a minimised window): ScreenSize then says 1 pixel for it, so
  // projections stay finite but mean nothing.
  static bool ScreenIsEmpty();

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
  std::uint32_t cullingMask_ = kEverything;
  CameraRenderType renderType_ = CameraRenderType::Base;
  std::vector<Handle<Camera>> stack_;
};

}  // namespace engine
