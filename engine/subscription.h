#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/added_handler.h"

namespace engine {

// Owns one handler of an event and removes it when destroyed, reset or assigned over, so a
// holder's handlers go with the holder. Move-only; a moved-from subscription holds nothing. It
// may outlive its event: the removal then does nothing. It holds the event's handler list, not
// the event, so it follows an event that is moved. Main thread only.
class Subscription {
 public:
  Subscription() noexcept = default;
  // Implicit, so `subscription = event.Add(...)` reads as adding does.
  Subscription(AddedHandler&& added) noexcept
      : list_(std::move(added.list_)), token_(std::exchange(added.token_, 0)) {}
  Subscription(Subscription&& other) noexcept
      : list_(std::move(other.list_)), token_(std::exchange(other.token_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      list_ = std::move(other.list_);
      token_ = std::exchange(other.token_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Removes the handler now (a handler removed during a raise is not called after it).
  void Reset() noexcept {
    // Emptied first: removing the handler may destroy what holds this subscription.
    const std::shared_ptr<detail::HandlerList> list = std::exchange(list_, {}).lock();
    const std::uint64_t token = std::exchange(token_, 0);
    if (list && token != 0) list->RemoveHandler(token);
  }

 private:
  std::weak_ptr<detail::HandlerList> list_;
  std::uint64_t token_ = 0;
};

}  // namespace engine
