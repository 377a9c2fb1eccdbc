/*
 * Passes a pointer click on to onClick while the button is interactable.
 */
#include "engine/button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& /*event*/) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
