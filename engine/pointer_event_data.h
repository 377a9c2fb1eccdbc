#pragma once

#include "engine/vector.h"

namespace engine {

class GameObject;

enum class PointerPhase { Down, Move, Up };

// What a pointer handler is told. Pointers are fingers or the mouse, told apart by id; positions
// are screen pixels (origin bottom-left, y up).
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 pressPosition;
  Vector2 delta;                     // since the pointer's previous event
  GameObject* hit = nullptr;         // topmost raycast target under `position`, if any
  GameObject* pressTarget = nullptr; // the object that took the press
};

}  // namespace engine
