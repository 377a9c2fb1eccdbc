#pragma once

#include <memory>
#include <string>

#include "features/breaking_news/breaking_news_statistics.h"

namespace KorvixGames {
class IAnalytics;
}

namespace BreakingNews {

// A cut-scene's analytics: its start and end events and the screen reports around it. Without
// an analytics service nothing is sent.
class BreakingNewsAnalytics {
 public:
  explicit BreakingNewsAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics);

  void SendStart(const std::string& breakingNewsName);
  void SendEnd(const BreakingNewsStatistics& statistics);

 private:
  void ReportScreen(const std::string& screen);

  std::shared_ptr<KorvixGames::IAnalytics> analytics;
};

}  // namespace BreakingNews
