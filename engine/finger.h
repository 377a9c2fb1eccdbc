#pragma once

#include "engine/ray.h"
#include "engine/vector.h"

namespace engine {

class Camera;

// One finger (or the pressed mouse) as the touch-gesture layer reports it. A finger lives from
// the frame it goes down to the frame after it goes up; in the frame it goes up it is still
// listed, with Set false and Up true. Positions are screen pixels, origin bottom-left, y up.
struct Finger {
  int Index = 0;  // the pointer id: 0 the mouse, touches further ids
  bool Set = false;      // touching now
  bool LastSet = false;  // touching in the previous frame
  bool Down = false;     // went down this frame
  bool Up = false;       // went up this frame
  bool Tap = false;      // went up this frame as a tap
  int TapCount = 0;      // taps in a row, this one included once Tap is set
  float Age = 0;         // unscaled seconds since it went down
  bool StartedOverGui = false;
  bool IsOverGui = false;  // over the interface at ScreenPosition, this frame
  Vector2 StartScreenPosition;
  Vector2 LastScreenPosition;  // previous frame; the start position in the frame it went down
  Vector2 ScreenPosition;
  Vector2 ScreenDelta;  // ScreenPosition - LastScreenPosition

  // Through ScreenPosition from `camera`, or from Camera::Main() when null. Without any camera
  // an error is logged and the ray starts at the origin.
  Ray GetRay(const Camera* camera = nullptr) const;
  // The world point `distance` units ahead of the camera under ScreenPosition.
  Vector3 GetWorldPosition(float distance, const Camera* camera = nullptr) const;
};

}  // namespace engine
