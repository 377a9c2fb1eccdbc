#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The one test an address passes before it reaches a browser or a web view, wherever it came
// from (remote values, settings): scheme https in any case, a host (a name or an IPv4 address)
// with an optional port, no user information, no white space, control characters or
// backslashes, every '%' followed by two hex digits, at most kMaxLength bytes.
class HttpsUrlCheck {
 public:
  static constexpr std::size_t kMaxLength = 2048;

  HttpsUrlCheck() = delete;

  static bool IsValid(std::string_view url);
};

}  // namespace platform
