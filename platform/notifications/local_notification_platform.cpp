/*
 * Moves each accepted notification from the schedule to the tray once its fire time is reached,
 * and out of either list when it is cancelled. The constructor loads the stored state and delivers
 * what is overdue without raising an event; after that Poll() delivers and raises it. Methods that
 * change the lists, the channels or the id counter rewrite the whole state file. The tray version
 * goes up with each tray change, so a view can compare numbers instead of contents.
 */
#include "platform/notifications/local_notification_platform.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/utc_clock.h"
#include "platform/notifications/notification_tray.h"
#include "platform/service_fault.h"
#include "platform/state_file.h"

namespace platform {

namespace {

constexpr const char* kService = "notifications";

// The keys must match those EntryFrom reads, since a missing one makes the next Load() reject the
// whole file.
nlohmann::json ToJson(const LocalNotificationPlatform::Entry& entry) {
  const auto& n = entry.notification;
  return {{"id", entry.id},           {"channel", entry.channel},         {"title", n.title},
          {"text", n.text},           {"small_icon", n.smallIcon},        {"large_icon", n.largeIcon},
          {"style", n.style},         {"fire_time", n.fireTime.ToRoundTripText()}};
}

// at() throws on a missing key and get() on a wrong type. Load() catches both, so one bad entry
// rejects the file instead of being skipped.
LocalNotificationPlatform::Entry EntryFrom(const nlohmann::json& json) {
  LocalNotificationPlatform::Entry entry;
  entry.id = json.at("id").get<int>();
  entry.channel = json.at("channel").get<std::string>();
  auto& n = entry.notification;
  n.title = json.at("title").get<std::string>();
  n.text = json.at("text").get<std::string>();
  n.smallIcon = json.at("small_icon").get<std::string>();
  n.largeIcon = json.at("large_icon").get<std::string>();
  n.style = json.at("style").get<int>();
  if (!engine::DateTime::TryParseRoundTripText(json.at("fire_time").get<std::string>(), n.fireTime))
    throw std::invalid_argument("a fire time is not a date-time");
  // DeliverDue() compares fire times with the UTC clock, so stored times are brought to UTC just
  // as SendNotification does.
  n.fireTime = n.fireTime.ToUniversalTime();
  return entry;
}

nlohmann::json Summary(const LocalNotificationPlatform::Entry& entry) {
  return {{"id", entry.id}, {"channel", entry.channel}, {"fire_time", entry.notification.fireTime.ToRoundTripText()}};
}

}  // namespace

std::shared_ptr<LocalNotificationPlatform> LocalNotificationPlatform::Create() {
  auto platform = std::make_shared<LocalNotificationPlatform>();
  // The tray object holds only a weak pointer, so the returned shared_ptr is what keeps the
  // service alive and polled.
  if (engine::Runtime::Current() != nullptr) NotificationTray::Show(platform);
  return platform;
}

LocalNotificationPlatform::LocalNotificationPlatform() : calls_(kService), file_(calls_.Folder() / "scheduled.json") {
  Load();
  // Whatever came due while the game was closed went to the phone's tray.
  const auto delivered = DeliverDue(engine::UtcClock::Now());
  // Nobody can have subscribed during construction, so these ids are only recorded. Saving the
  // move keeps the next start from delivering them again.
  if (!delivered.empty()) {
    calls_.Record("DeliveredWhileClosed", {{"ids", delivered}});
    Save();
  }
}

void LocalNotificationPlatform::Load() {
  const auto bytes = StateFile(file_).Read();
  if (!bytes) return;
  try {
    // Everything is parsed into locals first and assigned only after the last check. A failure
    // halfway therefore leaves the members at their empty defaults, with ids starting at 1.
    const auto stored = nlohmann::json::parse(*bytes);
    int nextId = stored.at("next_id").get<int>();
    std::vector<NotificationChannel> channels;
    for (const auto& c : stored.at("channels"))
      channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                          c.at("description").get<std::string>(), c.at("importance").get<int>()});
    std::vector<Entry> scheduled, tray;
    for (const auto& e : stored.at("scheduled")) scheduled.push_back(EntryFrom(e));
    for (const auto& e : stored.at("tray")) tray.push_back(EntryFrom(e));
    if (nextId < 1) throw std::invalid_argument("next_id is below 1");
    nextId_ = nextId;
    channels_ = std::move(channels);
    scheduled_ = std::move(scheduled);
    tray_ = std::move(tray);
  } catch (const std::exception& e) {
    // Moving the file away keeps its bytes from being overwritten by the next Save().
    StateFile(file_).MoveAside(e.what());
  }
}

void LocalNotificationPlatform::Save() const {
  // Starting from array() makes an empty list be written as [] rather than null.
  nlohmann::json channels = nlohmann::json::array();
  for (const auto& c : channels_)
    channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
  nlohmann::json scheduled = nlohmann::json::array();
  for (const auto& e : scheduled_) scheduled.push_back(ToJson(e));
  nlohmann::json tray = nlohmann::json::array();
  for (const auto& e : tray_) tray.push_back(ToJson(e));
  const nlohmann::json stored = {
      {"next_id", nextId_}, {"channels", channels}, {"scheduled", scheduled}, {"tray", tray}};
  // A failed write is logged by the writer; this run goes on with what it holds.
  StateFile(file_).Write(stored.dump(2));
}

void LocalNotificationPlatform::RegisterChannel(const NotificationChannel& channel) {
  calls_.Record("RegisterChannel", {{"id", channel.id}, {"name", channel.name}, {"importance", channel.importance}});
  const auto same = std::find_if(channels_.begin(), channels_.end(),
                                 [&](const NotificationChannel& c) { return c.id == channel.id; });
  // Registering an id again replaces the channel in place, so ids stay unique and the order is
  // kept.
  if (same != channels_.end()) {
    *same = channel;
  } else {
    channels_.push_back(channel);
  }
  Save();
}

std::optional<int> LocalNotificationPlatform::SendNotification(const PlatformNotification& notification,
                                                               const std::string& channelId) {
  const std::string fault = ServiceFault::Get(kService);
  Entry entry{0, channelId, notification};
  entry.notification.fireTime = notification.fireTime.ToUniversalTime();
  if (fault == "send_error") {
    calls_.Record("SendNotification", {{"channel", channelId}, {"error", "send_error"}});
    engine::Log::Error("platform: the notification could not be scheduled (send_error)");
    return std::nullopt;
  }
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const NotificationChannel& c) { return c.id == channelId; });
  if (!known) {
    calls_.Record("SendNotification", {{"channel", channelId}, {"error", "unknown channel"}});
    engine::Log::Error("platform: no notification channel \"" + channelId + "\" is registered");
    return std::nullopt;
  }
  // The number is taken only after the refusals above, so a failed send uses none up. A dropped
  // notification does use one, which is why Save() below runs for it too: with nextId_ at 4 the
  // caller gets 4 and 5 is stored, and 4 is not handed out again after a restart.
  entry.id = nextId_++;
  auto details = Summary(entry);
  if (fault == "permission_denied") {
    // The platform takes the request and never shows it.
    details["dropped"] = "permission denied";
  } else {
    scheduled_.push_back(entry);
  }
  calls_.Record("SendNotification", details);
  Save();
  return entry.id;
}

// An id may be in the schedule or already in the tray, so both are searched. The version moves
// only if the tray lost an entry, and an unknown id is recorded with found false but causes no
// write.
void LocalNotificationPlatform::CancelNotification(int id) {
  const auto matches = [id](const Entry& e) { return e.id == id; };
  const auto scheduled = std::erase_if(scheduled_, matches);
  const auto shown = std::erase_if(tray_, matches);
  calls_.Record("CancelNotification", {{"id", id}, {"found", scheduled + shown > 0}});
  if (shown > 0) ++trayVersion_;
  if (scheduled + shown > 0) Save();
}

std::vector<int> LocalNotificationPlatform::DeliverDue(engine::DateTime now) {
  std::vector<Entry> due;
  // A fire time equal to now counts as due. The predicate runs once per entry, so copying into due
  // while erasing collects each entry once.
  std::erase_if(scheduled_, [&](const Entry& e) {
    if (e.notification.fireTime > now) return false;
    due.push_back(e);
    return true;
  });
  // Stable sorting keeps the sending order among equal times. Ids 1, 2 and 3 due at seconds 30, 10
  // and 10 are delivered as 2, 3, 1.
  std::stable_sort(due.begin(), due.end(),
                   [](const Entry& a, const Entry& b) { return a.notification.fireTime < b.notification.fireTime; });
  std::vector<int> ids;
  for (auto& e : due) {
    ids.push_back(e.id);
    tray_.push_back(std::move(e));
  }
  if (!ids.empty()) ++trayVersion_;
  return ids;
}

void LocalNotificationPlatform::Poll() {
  const auto due = DeliverDue(engine::UtcClock::Now());
  if (due.empty()) return;
  Save();
  // The loop walks a separate list of ids because a handler may cancel the notification, which
  // erases from tray_. The state is saved beforehand, so handlers find the entry already in the
  // tray and a crash in one does not undo the delivery.
  for (int id : due) {
    calls_.Record("Received", {{"id", id}});
    received_.Invoke(id);
  }
}

void LocalNotificationPlatform::ClearTray() {
  // An empty tray returns early, leaving no record, version change or write.
  if (tray_.empty()) return;
  calls_.Record("ClearTray", {{"count", tray_.size()}});
  tray_.clear();
  ++trayVersion_;
  Save();
}

}  // namespace platform
