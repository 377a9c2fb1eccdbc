#include "engine/component.h"

namespace engine {

// Closed until the component is on an active object.
Component::Component() { routines_.SetOpen(false); }

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  LifeCycle::Sync(*this);
}

}  // namespace engine
