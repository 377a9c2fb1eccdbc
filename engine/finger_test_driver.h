#pragma once

#include "engine/vector.h"

namespace engine {

class TestHarness;

// Plays a finger through the raw input feed for tests. Each call returns after the frame in which
// the finger went up, so that frame's finger reports have run.
class FingerTestDriver {
 public:
  // Down, one frame, up, one frame.
  static void Tap(TestHarness& harness, Vector2 position, int pointerId = 0);
  // Down at `from` (one frame), then `frames` frames moving in equal steps to `to`, then up at
  // `to` (one frame). `frames` below 1 counts as 1.
  static void Swipe(TestHarness& harness, Vector2 from, Vector2 to, int frames, int pointerId = 0);
};

}  // namespace engine
