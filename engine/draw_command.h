#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/alignment.h"
#include "engine/fill_method.h"
#include "engine/screen_frame.h"
#include "engine/vector.h"

namespace engine {

enum class DrawKind { Quad, Sprite, Text };

// A corner of a triangle: screen position and sprite coordinates (0..1 across the sprite, v up).
struct DrawVertex {
  Vector2 position;
  Vector2 uv;
};

// A stretch of text in one colour, placed on the screen as if the command had no rotation; the
// top-left of the text goes at the top-left of `rect`.
struct DrawTextRun {
  std::string text;
  Color color;
  Rect rect;
};

// One thing to draw, in screen pixels (origin bottom-left, y up).
//
// Placement, shared by all kinds: `rect` is the element before rotation; the element is turned
// by `rotation` degrees counter-clockwise about `pivot`; `corners` (lower-left, lower-right,
// upper-right, upper-left) are the result, reflections included. A renderer with textured
// triangles draws Quad and Sprite from `triangles` alone; one that copies rectangles uses `rect`,
// `rotation` and `pivot` (flip y and negate the angle for a y-down screen).
struct DrawCommand {
  DrawKind kind = DrawKind::Quad;
  std::string source;  // name of the object drawn
  Color color;         // of a Quad or Sprite; text runs carry their own
  Rect rect;
  float rotation = 0;
  Vector2 pivot;
  std::array<Vector2, 4> corners{};

  // Quad (plain colour) and Sprite (the named picture tinted by `color`): the visible area as a
  // triangle list, three vertices each, with the fill already applied. The fill settings are
  // given for renderers that crop on their own.
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  std::vector<DrawVertex> triangles;

  // Text: the runs already broken into lines and aligned, `fontSize` in screen pixels. The
  // alignment and wrap flag are those the lines were made with.
  float fontSize = 0;
  Alignment alignment = Alignment::UpperLeft;
  bool wrap = true;
  std::vector<DrawTextRun> runs;

  // Sets the placement for the local rectangle `local` of an element with screen frame `frame`.
  void Place(const ScreenFrame& frame, Rect local) {
    pivot = frame.origin;
    rotation = frame.Rotation();
    rect = Unrotated(frame, local);
    corners = {frame.Apply({local.x, local.y}), frame.Apply({local.XMax(), local.y}),
               frame.Apply({local.XMax(), local.YMax()}), frame.Apply({local.x, local.YMax()})};
  }
  // Where a local rectangle lands on the screen before the frame's rotation.
  static Rect Unrotated(const ScreenFrame& frame, Rect local) {
    const float sx = frame.ScaleX();
    const float sy = frame.ScaleY();
    return {frame.origin.x + local.x * sx, frame.origin.y + local.y * sy, local.width * sx, local.height * sy};
  }
};

}  // namespace engine
