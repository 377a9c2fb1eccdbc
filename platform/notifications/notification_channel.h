#pragma once

#include <string>

namespace platform {

// A channel the app's notifications are sent on. Importance 3 is the platform's default.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
};

}  // namespace platform
