#pragma once

#include <array>

#include "engine/component.h"
#include "engine/screen_frame.h"
#include "engine/vector.h"

namespace engine {

class Canvas;

// The rectangle of an interface element, placed in its parent's rectangle.
//
// Anchors (fractions of the parent's rectangle) give a reference area; the element's size is
// that area plus `sizeDelta`; `anchoredPosition` is its pivot measured from the anchor reference
// point (the point of the anchor area at the pivot's fractions). Local rectangle coordinates have
// their origin at the pivot. The nearest ancestor with a RectTransform is the parent rectangle;
// objects without one in between pass it through, positioned by their Transform.
//
// The object's Transform carries the result: its local x and y are the pivot's position relative
// to the parent's pivot, so rotation, scale and world positions compose as for any object, and
// tweens or code that move the Transform are taken over as a new anchored position at the next
// sync (every query here, every canvas update).
class RectTransform : public Component {
 public:
  // The object's RectTransform, added when missing. Null for a null object.
  static RectTransform* Of(GameObject* object);

  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  Vector2 AnchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);

  // Width and height in the parent's units.
  Vector2 Size() const;
  // The rectangle in local coordinates: lower-left at -pivot * size.
  Rect LocalRect() const;

  // On the screen: the frame of the local space, the corners (lower-left, lower-right,
  // upper-right, upper-left), their bounding rectangle, and the centre. World-space canvases go
  // through their camera.
  ScreenFrame GetScreenFrame();
  std::array<Vector2, 4> ScreenCorners();
  Rect ScreenRect();
  Vector2 ScreenCenter();
  // Screen point to local rectangle coordinates; false when the element has no area on screen.
  bool ScreenPointToLocal(Vector2 screen, Vector2* local);

  // Writes the anchored position into the Transform for the parent's current size, first taking
  // over a position that something else gave the Transform.
  void Sync();

 private:
  friend class Canvas;

  // The parent rectangle: size and pivot of the nearest ancestor RectTransform (zero size when
  // there is none).
  RectTransform* ParentRect() const;
  Vector2 AnchorReference() const;
  void Write();
  // Syncs (and lays out) the ancestors from the root canvas down to this element.
  void SyncChain();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_{};
  Vector2 written_{};           // the local x, y last written to the Transform
  Vector2 writtenReference_{};  // the anchor reference they were written for
  bool hasWritten_ = false;
};

}  // namespace engine
