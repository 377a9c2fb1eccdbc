#pragma once

#include "engine/pointer_event_data.h"

namespace engine {

// For components. Receives a pointer going down over it (or over a child without
// a handler of its own). Events go to the enabled components of the first object, from the
// hit upwards, that has one.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};

}  // namespace engine
