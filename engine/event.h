#pragma once

#include "engine/event_view.h"
#include "engine/subscription.h"

namespace engine {

// A multicast callback that its owner raises (see EventView for the rules). A class keeps it
// private and hands out `EventView<Args...>&`, so only the class raises it; an interface declares
// the view. For an event that is a public member, see OwnedEvent. Main thread only.
template <typename... Args>
class Event final : public EventView<Args...> {
 public:
  using View = EventView<Args...>;

  Event() = default;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  void Invoke(Args... args) const { this->Raise(args...); }
  void operator()(Args... args) const { Invoke(args...); }

  // Removes every handler; during a raise, none of them is called after this.
  void Clear() { this->RemoveAll(); }
};

}  // namespace engine
