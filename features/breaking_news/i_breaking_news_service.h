#pragma once

#include <memory>

#include "features/breaking_news/timeline_config.h"

namespace BreakingNews {

// Tells breaking-news cut-scenes, one at a time. Main thread only.
class IBreakingNewsService {
 public:
  virtual ~IBreakingNewsService() = default;

  // Opens "BreakingNews" with the cut-scene, or, while one is told, queues it for after it.
  // A null config does nothing.
  virtual void ShowBreakingNews(std::shared_ptr<const TimelineConfig> config) = 0;
};

}  // namespace BreakingNews
