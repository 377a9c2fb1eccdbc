/*
 * Ties each game notification id to the platform's number for its pending notification, kept in a
 * player preference. Setting and cancelling both check the id, build the preference key and cancel
 * through it; setting then sends the new notification and stores its number.
 */
#include "services/notifications/android_notification_service.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/log.h"
#include "engine/player_prefs.h"

namespace Notifications {

namespace {

// Enough of a refused id to recognise it in the log.
std::string Shown(const std::string& id) {
  std::string shown = id.substr(0, AndroidNotificationService::kMaxIdLength);
  // The unsigned parameter keeps bytes from 0x80 up from counting as negative, and so as control
  // characters.
  std::replace_if(shown.begin(), shown.end(), [](unsigned char c) { return c < 0x20 || c == '"'; }, '?');
  return "\"" + shown + (id.size() > shown.size() ? "...\"" : "\"");
}

}  // namespace

AndroidNotificationService::AndroidNotificationService(std::shared_ptr<platform::INotificationPlatform> platform,
                                                       std::string channelId, std::string channelName,
                                                       std::string channelDescription)
    : platform(std::move(platform)), notificationId(channelId) {
  // The parameter hides the member and has been moved from, so the body must reach the platform
  // through this. Likewise channelId is copied into notificationId first and moved only
  // afterwards.
  if (!this->platform) throw std::invalid_argument("AndroidNotificationService: no notification platform");
  channel = {std::move(channelId), std::move(channelName), std::move(channelDescription), kDefaultImportance};
  this->platform->RegisterChannel(channel);
  // The handler holds a plain pointer, so it does not itself keep the platform alive. The received
  // member is declared last and therefore destroyed before the platform it refers to.
  received = this->platform->OnNotificationReceived().Add(
      [target = this->platform.get()](int platformId) { target->CancelNotification(platformId); });
}

bool AndroidNotificationService::IsValidNotificationId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  // Explicit ranges keep the result independent of the locale, unlike isalnum.
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string AndroidNotificationService::PreferenceKey(std::string_view id) {
  return std::string(kPreferencePrefix) + std::string(id);
}

bool AndroidNotificationService::CheckId(const std::string& id, const char* operation) const {
  if (IsValidNotificationId(id)) return true;
  engine::Log::Error(std::string("[Notifications] ") + operation + ": the notification id " + Shown(id) +
                     " is refused; ids are 1 to 64 of A-Z, a-z, 0-9, '_' and '-'");
  return false;
}

void AndroidNotificationService::CancelPending(const std::string& key) {
  const int pending = engine::PlayerPrefs::GetInt(key, kNoNotification);
  if (pending == kNoNotification) return;
  platform->CancelNotification(pending);
  engine::PlayerPrefs::DeleteKey(key);
}

void AndroidNotificationService::SetLocalNotification(const std::string& id, const std::string& title,
                                                      const std::string& description, engine::DateTime fireDate,
                                                      const std::string& smallIcon, const std::string& largeIcon,
                                                      int notificationStyle) {
  if (!CheckId(id, "SetLocalNotification")) return;
  const std::string key = PreferenceKey(id);
  // Must come before the send: storing the new number overwrites the old one, after which the
  // earlier notification could no longer be cancelled.
  CancelPending(key);
  const auto sent = platform->SendNotification({title, description, smallIcon, largeIcon, fireDate, notificationStyle},
                                               notificationId);
  // If the send gives no number, the key stays deleted and the id counts as having nothing
  // pending.
  if (sent) engine::PlayerPrefs::SetInt(key, *sent);
}

void AndroidNotificationService::CancelLocalNotification(const std::string& id) {
  if (!CheckId(id, "CancelLocalNotification")) return;
  CancelPending(PreferenceKey(id));
}

}  // namespace Notifications
