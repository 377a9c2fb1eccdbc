#pragma once

#include "engine/pointer_event_data.h"

namespace engine {

// For components. Receives the release of a pointer whose press it took, wherever
// the release is. Events go to the enabled components of the first object, from the
// hit upwards, that has one.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& event) = 0;
};

}  // namespace engine
