/*
 * Forwards scheduling and cancelling to the Android service built in the constructor. No argument
 * is checked or changed on the way, so an id reaches both calls exactly as the caller wrote it.
 */
#include "services/notifications/notification_service.h"

#include <utility>

namespace Notifications {

// The inner service takes the platform before the channel strings, the reverse of this
// constructor's order. The arguments are moved, not copied.
NotificationService::NotificationService(std::string channelId, std::string channelName,
                                         std::string channelDescription,
                                         std::shared_ptr<platform::INotificationPlatform> platform)
    : service(std::make_unique<AndroidNotificationService>(std::move(platform), std::move(channelId),
                                                           std::move(channelName), std::move(channelDescription))) {}

void NotificationService::SetLocalNotification(const std::string& id, const std::string& title,
                                               const std::string& description, engine::DateTime fireDate,
                                               const std::string& smallIcon, const std::string& largeIcon,
                                               int notificationStyle) {
  service->SetLocalNotification(id, title, description, fireDate, smallIcon, largeIcon, notificationStyle);
}

void NotificationService::CancelLocalNotification(const std::string& id) { service->CancelLocalNotification(id); }

}  // namespace Notifications
