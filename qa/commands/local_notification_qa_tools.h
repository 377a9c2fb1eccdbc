#pragma once

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace Plumvale2::LocalNotification::QATools {

// Category "Local Notification": each scheduling command quits right after, so the notification
// arrives while the game is closed.
class LocalNotificationQATools {
 public:
  static constexpr const char* kCategory = "Local Notification";
  static constexpr double kDelaySeconds = 30;
  static void FreeGacha();
  static void Manager();
  static void EndAndNotifyDaysAway(int i, int j);
  static void GetNotificationTimers();
  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace Plumvale2::LocalNotification::QATools
