#pragma once

#include <functional>
#include <vector>

#include "engine/key_code.h"
#include "engine/vector.h"

namespace engine {

// One raw pointer report. Positions are screen pixels, origin bottom-left, y up.
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  int id = 0;  // 0 is the mouse, touches take further ids
  Vector2 position;
};

// A pointer as seen in the current frame.
struct PointerState {
  int id = 0;
  bool pressed = false;          // touching now
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  Vector2 position;              // after the last report applied this frame
  Vector2 pressPosition;
};

// The raw input feed. Backends and tests inject reports at any time on the main thread; they are
// applied at the start of the next frame's Input phase, so the key and pointer state below holds
// for that whole frame (and between frames, until the next one starts).
//
// Each pointer and each key changes between up and down at most once per frame: a report that
// would change it a second time (a press and release in one poll) waits, with every later report
// of the same pointer or key, for the next frame. Moves before that apply.
class Input {
 public:
  using PointerSink = std::function<void(const PointerEvent&)>;

  static void InjectPointerDown(int id, Vector2 screenPosition);
  static void InjectPointerMove(int id, Vector2 screenPosition);
  static void InjectPointerUp(int id, Vector2 screenPosition);
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);

  // Held now; went down this frame; went up this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // Pressed pointers and those released this frame, in the order they went down.
  static const std::vector<PointerState>& Pointers();

  // Receives every pointer report as it is applied (Input phase, before the fingers update):
  // the UI's event system is wired here. Moves of a pointer that is not pressed (mouse hover)
  // are passed on too; a release of a pointer that is not pressed is dropped.
  static void SetPointerSink(PointerSink sink);

  // Adds the Input-phase hook to the current runtime; once per runtime, so repeats are free.
  // The feeds call it themselves; a host calls it early to order it before other Input hooks.
  // When that runtime ends, queued reports, keys, pointers and fingers are forgotten (the sink,
  // the over-UI predicate and the finger settings stay).
  static void Install();

 private:
  static void BeginFrame();
  static void ResetState();
};

}  // namespace engine
