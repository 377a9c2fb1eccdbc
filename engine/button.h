#pragma once

#include "engine/event.h"
#include "engine/i_pointer_click_handler.h"
#include "engine/selectable.h"

namespace engine {

// Raises `onClick` when clicked (pressed and released over it) while interactable. It is hit
// through the raycast targets on its object or below it, normally its own target graphic.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine
