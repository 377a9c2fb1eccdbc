#pragma once

#include "engine/pointer_event_data.h"

namespace engine {

// For components. Receives every move of a pointer pressed over it once the pointer
// has moved past the drag threshold. Events go to the enabled components of the first object, from the
// hit upwards, that has one.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
