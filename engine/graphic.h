#pragma once

#include "engine/component.h"
#include "engine/screen_frame.h"
#include "engine/vector.h"

namespace engine {

class DrawList;
class RectTransform;

// Something drawn in an interface rectangle: the base of Text and Image. It is drawn while the
// component is enabled on an active object under a canvas, and is hit by raycasts when
// `raycastTarget` is on as well (even when fully transparent).
class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The object's RectTransform (added when missing).
  RectTransform* GetRectTransform();

  // A multiplier for the colour set by the widget this graphic shows the state of (a button's
  // pressed or disabled look); white when none.
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // The colour drawn: colour times tint.
  Color DrawColor() const;

  // Appends this graphic's commands; `frame` maps its local rectangle space to the screen.
  virtual void AppendDrawCommands(DrawList& list, const ScreenFrame& frame) = 0;

 protected:
  Graphic() = default;
  void Awake() override;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
