#pragma once

#include "engine/event_view.h"
#include "engine/subscription.h"

namespace engine {

// An event that is a public member of `Owner`, as a C# class's field-like event is: anyone may
// add and remove handlers, only `Owner` raises or clears it. See EventView for the rules.
template <typename Owner, typename... Args>
class OwnedEvent final : public EventView<Args...> {
 public:
  OwnedEvent() = default;
  OwnedEvent(OwnedEvent&&) noexcept = default;
  OwnedEvent& operator=(OwnedEvent&&) noexcept = default;

 private:
  friend Owner;

  void Invoke(Args... args) const { this->Raise(args...); }
  void operator()(Args... args) const { Invoke(args...); }
  void Clear() { this->RemoveAll(); }
};

}  // namespace engine
