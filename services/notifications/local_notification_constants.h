#pragma once

namespace Plumvale2::LocalNotification {

// The game's notification channel: id, name and description.
struct LocalNotificationConstants {
  static constexpr const char* NOTIFICATION_ID = "Plumvale2";
  static constexpr const char* NOTIFICATION_NAME = "Plumvale 2";
  static constexpr const char* NOTIFICATION_DESCRIPTION = "Plumvale 2 Notifications";
};

}  // namespace Plumvale2::LocalNotification
