/*
 * Runs the analytics start-up: backends are added first, then Init initialises them, reports the
 * creation date and, if no earlier session is recorded, sends the install event. The date and the
 * session flag live in the player preferences, so they carry over from one start to the next.
 * Init's loop reaches just the backends added before it.
 */
#include "foundation/app_analytics.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/number_text.h"
#include "engine/player_prefs.h"
#include "engine/time.h"
#include "foundation/internet_status.h"

namespace KorvixGames {

AppAnalytics::AppAnalytics(std::shared_ptr<ILogger> logger)
    : analytics(std::make_shared<AnalyticsService>(std::move(logger))),
      appInitializationTime(engine::DateTime::Now().AddSeconds(-engine::Time::RealtimeSinceStartup())) {}

void AppAnalytics::AddAnalyticsSystem(std::shared_ptr<IAnalyticsSystem> system) {
  analytics->AddAnalyticsSystem(std::move(system));
}

void AppAnalytics::Init() {
  for (const auto& system : analytics->AnalyticsSystems()) system->Initialize();

  std::string creationDate;
  if (engine::PlayerPrefs::HasKey(kCreationDateKey)) {
    creationDate = engine::PlayerPrefs::GetString(kCreationDateKey);
  } else {
    creationDate = engine::DateTime::Now().ToCompactDateText();
    engine::PlayerPrefs::SetString(kCreationDateKey, creationDate);
  }
  analytics->SetUserProperty("creation_date", creationDate);

  if (engine::PlayerPrefs::HasKey(kNotFirstSessionKey)) return;
  const auto status = engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable
                          ? InternetStatus::Offline
                          : InternetStatus::Online;
  // Counted from process start, not from construction. Ties go to the even number: 1002.5 becomes
  // 1002.
  const double loadMilliseconds =
      engine::RoundHalfEven((engine::DateTime::Now() - appInitializationTime).TotalMilliseconds());
  analytics->SendEvent("kx_install", {AnalyticsParameter("device_status", std::string(InternetStatusName(status))),
                                      AnalyticsParameter("load_duration_mili", loadMilliseconds)});
  // Set after sending, so an exception from SendEvent leaves the flag unset and the next start
  // tries again.
  engine::PlayerPrefs::SetInt(kNotFirstSessionKey, 1);
}

}  // namespace KorvixGames
