#pragma once

#include <concepts>
#include <functional>
#include <optional>

#include "foundation/listener_key.h"

namespace Plumvale2 {

// A back-key callback that can be compared, so whoever registered it can take it off again.
// A member function bound to an object equals every other binding of the same function to the
// same object; a plain callable gets an identity of its own, shared only by copies of it.
class BackKeyAction {
 public:
  BackKeyAction() = default;
  BackKeyAction(std::function<void()> callback);  // NOLINT: a lambda reads as an action

  template <class Owner, class Base>
    requires std::derived_from<Owner, Base>
  static BackKeyAction Bind(Owner* object, void (Base::*method)()) {
    BackKeyAction action;
    Base* target = object;
    if (target == nullptr || method == nullptr) return action;
    action.callback_ = [target, method] { (target->*method)(); };
    action.key_ = KXUnity::Events::ListenerKey::FromMember(static_cast<const void*>(target), method);
    return action;
  }

  void operator()() const { callback_(); }
  explicit operator bool() const { return static_cast<bool>(callback_); }

  friend bool operator==(const BackKeyAction& a, const BackKeyAction& b) { return a.key_ == b.key_; }

 private:
  std::function<void()> callback_;
  std::optional<KXUnity::Events::ListenerKey> key_;
};

}  // namespace Plumvale2
