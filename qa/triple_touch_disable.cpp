/*
 * Toggles a set of objects after three quick presses in screen corners. Each frame Update picks at
 * most one press and hands it to Press, which keeps the count and the start of the time window.
 */
#include "qa/triple_touch_disable.h"

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace QAToolsPanel {

void TripleTouchDisable::Press(engine::Vector2 position, float screenWidth, float screenHeight, float now) {
  // With a tolerance of 0.1 and a width of 1000, x counts up to 100 or from 900. Both axes must be
  // near an edge, so the middle of a side does not count.
  const bool cornerX = position.x <= cornerTolerance * screenWidth || position.x >= (1 - cornerTolerance) * screenWidth;
  const bool cornerY =
      position.y <= cornerTolerance * screenHeight || position.y >= (1 - cornerTolerance) * screenHeight;
  if (!cornerX || !cornerY) return;
  // The window runs from the first press, not the latest: with 0.5 seconds, presses at 10.0, 10.2
  // and 10.6 leave a count of 1, the last one opening a new window.
  if (now - firstTouchTimeStamp > timeWindow) {
    firstTouchTimeStamp = now;
    touchCount = 1;
    return;
  }
  if (++touchCount < 3) return;
  touchCount = 0;
  firstTouchTimeStamp = 0;
  for (engine::GameObject* object : objectsToToggle)
    if (object) object->SetActive(!object->ActiveSelf());
}

void TripleTouchDisable::Update() {
  // The first touch in its began phase, else the mouse's primary button pressed this frame.
  const auto& pointers = engine::Input::Pointers();
  const engine::PointerState* press = nullptr;
  for (const auto& pointer : pointers)
    if (pointer.id != 0) {
      if (pointer.pressedThisFrame) press = &pointer;
      break;
    }
  if (!press)
    for (const auto& pointer : pointers)
      if (pointer.id == 0 && pointer.pressedThisFrame) press = &pointer;
  if (!press) return;
  Press(press->position, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()),
        static_cast<float>(engine::Time::TimeSinceStart()));
}

}  // namespace QAToolsPanel
