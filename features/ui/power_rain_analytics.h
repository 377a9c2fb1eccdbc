#pragma once

#include <memory>

#include "foundation/i_analytics.h"

namespace Plumvale2::PowerRain::Analytics {

// The power-rain panel's analytics events.
class PowerRainAnalytics {
 public:
  static constexpr const char* kActivateEvent = "money_rain_activate";
  static constexpr const char* kPopupEvent = "money_rain_popup";

  // Without analytics every call does nothing.
  explicit PowerRainAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics) : analytics(std::move(analytics)) {}

  // "money_rain_activate" {"stack": stack}.
  void LogPowerRainActivated(int stack);
  // "money_rain_popup" {"video_availability": 1 or 0}.
  void LogPowerRainPopupOpened(bool videoAvailability);

 private:
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
};

}  // namespace Plumvale2::PowerRain::Analytics
