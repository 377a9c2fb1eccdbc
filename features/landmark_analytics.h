#pragma once

#include <memory>

#include "foundation/i_analytics.h"

namespace Plumvale2::Landmarks::Analytics {

class LandmarkAnalytics {
 public:
  static constexpr const char* kLandmarksMenuEvent = "landmarks_menu";

  // std::invalid_argument for null analytics.
  explicit LandmarkAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics);

  // Sent when the landmarks screen opens.
  void LogLandmarksScreenOpened();

 private:
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
};

}  // namespace Plumvale2::Landmarks::Analytics
