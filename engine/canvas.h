#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/i_camera_projection.h"
#include "engine/screen_frame.h"
#include "engine/vector.h"

namespace engine {

class Graphic;
class Transform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
// The side of the screen a screen-space canvas keeps at its reference length.
enum class ScreenMatch { Width, Height };

// The root of a tree of interface elements (RectTransform, graphics, widgets).
//
// A screen-space overlay canvas covers the screen: its rectangle is the screen in canvas units,
// scaled so that the matched side (width by default) measures the reference resolution
// (1080 x 1920 portrait): on a 540 x 960 window one canvas unit is half a pixel, and a taller
// screen simply has more units of height. The canvas sets its own Transform and RectTransform
// for that; don't move it. A world-space canvas is an ordinary object in world units, seen
// through its world camera.
//
// Draw order: world-space canvases, then overlay canvases, each group by sorting order (equal
// orders in the order the canvases were enabled); inside a canvas depth first, each object
// before its children, children in sibling order. Inactive objects and disabled graphics are
// skipped, and with them their subtrees for inactive objects. A canvas below another canvas is
// part of it and its own settings are not used.
class Canvas : public Component {
 public:
  explicit Canvas(RenderMode mode = RenderMode::ScreenSpaceOverlay) : renderMode_(mode) {}

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  // Non-positive sides are refused with an error.
  void SetReferenceResolution(Vector2 resolution);
  ScreenMatch Match() const { return match_; }
  void SetMatch(ScreenMatch match) { match_ = match; }

  // Screen pixels per canvas unit: the matched screen side over the reference side for an
  // overlay canvas; 1 for a world-space canvas (its camera scales).
  float ScaleFactor() const;

  // The camera of a world-space canvas. A camera that is an engine component is followed by
  // handle (its destruction clears it); any other must outlive the canvas or be unset first.
  void SetWorldCamera(const ICameraProjection* camera);
  const ICameraProjection* WorldCamera() const;

  // World point to screen pixels: identity for overlay canvases, the camera for world ones.
  Vector2 WorldToScreen(Vector3 world) const;
  // The screen frame of a transform under this canvas.
  ScreenFrame FrameOf(const Transform& transform) const;

  // The outermost enabled canvas at or above the object; null when it is on no canvas.
  static Canvas* RootOf(const GameObject* object);
  // Live root canvases in draw order.
  static std::vector<Canvas*> RootCanvases();
  // Brings every root canvas up to date: overlay canvases to the screen, rectangles synced and
  // layout groups applied, top down. Drawing, raycasts and the event system's frame hooks call it.
  static void ForceUpdateCanvases();
  // The live graphics of every root canvas in draw order, with their screen frames.
  static void ForEachGraphic(const std::function<void(Graphic&, const ScreenFrame&)>& visit);

  // Overlay root canvas: puts its Transform and rectangle over the screen.
  void SyncScreen();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_;
  int sortingOrder_ = 0;
  Vector2 referenceResolution_{1080, 1920};
  ScreenMatch match_ = ScreenMatch::Width;
  Handle<const ICameraProjection> cameraHandle_;
  const ICameraProjection* cameraRaw_ = nullptr;  // a camera that is not an engine object
};

}  // namespace engine
