/*
 * Plays taps and swipes by injecting raw pointer input and stepping a frame after each change, so
 * no two changes share a frame.
 */
#include "engine/finger_test_driver.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/test_harness.h"

namespace engine {

void FingerTestDriver::Tap(TestHarness& harness, Vector2 position, int pointerId) {
  Input::InjectPointerDown(pointerId, position);
  harness.Step();
  Input::InjectPointerUp(pointerId, position);
  harness.Step();
}

void FingerTestDriver::Swipe(TestHarness& harness, Vector2 from, Vector2 to, int frames, int pointerId) {
  frames = std::max(frames, 1);
  Input::InjectPointerDown(pointerId, from);
  harness.Step();
  for (int i = 1; i <= frames; ++i) {
    // Counting from 1 skips the pressed position: 4 frames give 25, 50, 75 and 100 percent.
    Input::InjectPointerMove(pointerId, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    harness.Step();
  }
  Input::InjectPointerUp(pointerId, to);
  harness.Step();
}

}  // namespace engine
