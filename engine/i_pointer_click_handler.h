#pragma once

#include "engine/pointer_event_data.h"

namespace engine {

// For components. Receives a click: press and release over the same handler
// object. Events go to the enabled components of the first object, from the
// hit upwards, that has one.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& event) = 0;
};

}  // namespace engine
