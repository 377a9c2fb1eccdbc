#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

namespace detail {

// The handler list of an event as a Subscription sees it: something to remove its handler from.
class HandlerList {
 public:
  virtual bool RemoveHandler(std::uint64_t token) = 0;

 protected:
  ~HandlerList() = default;
};

}  // namespace detail

// What adding a handler to an event gives back. Kept as a token, the handler stays until it is
// removed by that token or by its (object, member function); kept as a Subscription, it goes with
// the subscription. Dropped, it leaves the handler in place, as a discarded token does.
class AddedHandler {
 public:
  using Token = std::uint64_t;

  // Implicit, so `token = event.Add(...)` keeps reading as it always has.
  operator Token() const noexcept { return token_; }

 private:
  template <typename... Args>
  friend class EventView;
  friend class Subscription;

  AddedHandler(std::weak_ptr<detail::HandlerList> list, Token token) noexcept
      : list_(std::move(list)), token_(token) {}

  std::weak_ptr<detail::HandlerList> list_;
  Token token_;
};

}  // namespace engine
