#pragma once

namespace KXUnity::Events {

// Base of every event of both buses. Events carry their data in public fields; the bus
// delivers an event to the listeners of its exact run-time type, which the virtual destructor
// makes visible.
class KXEvent {
 public:
  KXEvent() = default;
  KXEvent(const KXEvent&) = default;
  KXEvent(KXEvent&&) = default;
  KXEvent& operator=(const KXEvent&) = default;
  KXEvent& operator=(KXEvent&&) = default;
  virtual ~KXEvent() = default;
};

}  // namespace KXUnity::Events
