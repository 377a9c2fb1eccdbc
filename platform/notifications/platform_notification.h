#pragma once

#include <string>

#include "engine/date_time.h"

namespace platform {

// One notification to show at `fireTime` (UTC).
struct PlatformNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  engine::DateTime fireTime;
  int style = 0;
};

}  // namespace platform
