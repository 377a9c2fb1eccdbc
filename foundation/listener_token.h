#pragma once

#include <cstdint>

namespace KXUnity::Events {

// Identity of a listener added as a plain callback. Every Next() is new across all buses; the
// default (0) token is the one that is never registered.
struct ListenerToken {
  std::uint64_t Value = 0;

  bool IsValid() const { return Value != 0; }
  friend bool operator==(const ListenerToken&, const ListenerToken&) = default;

  static ListenerToken Next();
};

}  // namespace KXUnity::Events
