/*
 * Schedules a chosen local notification a short time ahead and then quits the application. Each
 * command first gathers what it needs and, when something is missing, reports it under its own
 * name and returns before scheduling or quitting. The free gacha and days-away commands read the
 * configuration afresh from the remote service, while the manager command relies on the copy the
 * notification service already holds. The timer command differs from the rest: it only logs a time
 * and leaves the game running.
 */
#include "qa/commands/local_notification_qa_tools.h"

#include <optional>
#include <string>

#include "engine/application.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/utc_clock.h"
#include "qa/commands/qa_command_needs.h"
#include "qa/qa_tools_registry.h"
#include "services/i_remote_config.h"
#include "services/notifications/game_local_notification_service.h"
#include "services/notifications/remote_notification_config.h"
#include "storage/i_persistent_data.h"

namespace Plumvale2::LocalNotification::QATools {

namespace {

using Plumvale2::QATool::Need;
using Plumvale2::QATool::ReportMissing;
using QAToolsPanel::Button;
using Service = GameLocalNotificationService;

// Empty either because the service is missing, which Need reports, or because the value could not
// be obtained, which is reported here. Callers therefore just return without logging again.
std::optional<RemoteNotificationConfig> Configs(const char* command) {
  const auto remote = Need<KorvixGames::Firebase::IRemoteConfig>(command, "the remote configuration (IRemoteConfig)");
  if (!remote) return std::nullopt;
  auto configs = remote->GetValue<std::optional<RemoteNotificationConfig>>(Service::kRemoteConfigKey);
  if (!configs) ReportMissing(command, std::string("the remote value \"") + Service::kRemoteConfigKey + "\"");
  return configs;
}

// Counted from the moment of the call, in UTC: 12:00:00 gives 12:00:30.
engine::DateTime Soon() { return engine::UtcClock::Now().AddSeconds(LocalNotificationQATools::kDelaySeconds); }

}  // namespace

void LocalNotificationQATools::FreeGacha() {
  const auto configs = Configs("FreeGacha");
  if (!configs) return;
  Service::SetLocalNotification(Soon(), configs->GachaNotification);
  engine::Application::Quit();
}

void LocalNotificationQATools::Manager() {
  // Checks the service's own copy because the call below passes only a delay and no configuration.
  if (!Service::Configs()) {
    ReportMissing("Manager", std::string("the notification configuration (\"") + Service::kRemoteConfigKey +
                                 "\" read at start-up)");
    return;
  }
  Service::RegisterOverseerCurrencyGainedNotification(static_cast<int>(kDelaySeconds));
  engine::Application::Quit();
}

// Both indexes count from zero: `i` picks the time-away step and `j` a notification within it.
void LocalNotificationQATools::EndAndNotifyDaysAway(int i, int j) {
  const auto configs = Configs("EndAndNotifyDaysAway");
  if (!configs) return;
  // The size is cast to int so that the comparison stays signed and the message can show a
  // negative index as given.
  if (i < 0 || i >= static_cast<int>(configs->TimeAwayConfigs.size())) {
    ReportMissing("EndAndNotifyDaysAway", "a time-away step " + std::to_string(i) + " in \"" +
                                              Service::kRemoteConfigKey + "\"");
    return;
  }
  const auto& step = configs->TimeAwayConfigs[static_cast<std::size_t>(i)];
  // The limit depends on the chosen step, so this check can only follow the one on `i`.
  if (j < 0 || j >= static_cast<int>(step.Notifications.size())) {
    ReportMissing("EndAndNotifyDaysAway",
                  "a notification " + std::to_string(j) + " in time-away step " + std::to_string(i));
    return;
  }
  Service::SetLocalNotification(Soon(), step.Notifications[static_cast<std::size_t>(j)]);
  engine::Application::Quit();
}

void LocalNotificationQATools::GetNotificationTimers() {
  const auto store = Need<KorvixGames::IPersistentData>("GetNotificationTimers", "the key-value store (IPersistentData)");
  const auto remote =
      Need<KorvixGames::Firebase::IRemoteConfig>("GetNotificationTimers", "the remote configuration (IRemoteConfig)");
  // No stored time means there is nothing to compute, so this case ends without a log line of its
  // own.
  if (!store || !remote || !store->HasValue(Service::kLastFreeGachaGetKey)) return;
  const auto last = store->GetValue<engine::DateTime>(Service::kLastFreeGachaGetKey, engine::DateTime::MinValue());
  // The delay is in seconds: a last time of 10:00 local and a delay of 3600 log 11:00.
  const float delay = remote->GetValue<float>(Service::kFreeGachaDelayKey);
  engine::Log::Info("[NotificationQATool] Gacha Notification Time: " +
                    last.ToLocalTime().AddSeconds(delay).ToRoundTripText());
}

void LocalNotificationQATools::Register(QAToolsPanel::QAToolsRegistry& registry) {
  const std::string c = kCategory;
  registry.Add("FreeGacha", &FreeGacha, {Button(c, "Free Gacha")});
  registry.Add("Manager", &Manager, {Button(c, "Manager")});
  // The number in a label is not an index: "Days Away 3 B" passes {1, 1}, the second notification
  // of the second step.
  registry.Add("EndAndNotifyDaysAway", &EndAndNotifyDaysAway,
               {Button(c, "Days Away 1 A", {0, 0}), Button(c, "Days Away 1 B", {0, 1}), Button(c, "Days Away 3 A", {1, 0}),
                Button(c, "Days Away 3 B", {1, 1}), Button(c, "Days Away 5 A", {2, 0})});
  registry.Add("GetNotificationTimers", &GetNotificationTimers, {Button(c, "Get Local Time For Gacha Notification")});
}

}  // namespace Plumvale2::LocalNotification::QATools
