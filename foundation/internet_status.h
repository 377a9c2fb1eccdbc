#pragma once

#include <string_view>

namespace KorvixGames {

enum class InternetStatus { Online = 0, Offline = 1 };

// The member's name, as analytics reports it.
constexpr std::string_view InternetStatusName(InternetStatus status) {
  return status == InternetStatus::Offline ? "Offline" : "Online";
}

}  // namespace KorvixGames
