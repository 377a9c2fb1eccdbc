/*
 * Interface through which callers start a cut-scene from a shared, read-only timeline
 * configuration.
 */
#pragma once

#include <memory>

namespace BreakingNews {

struct TimelineConfig;

class IBreakingNewsService {
 public:
  virtual ~IBreakingNewsService() = default;
  virtual void ShowBreakingNews(std::shared_ptr<const TimelineConfig> config) = 0;
};

}  // namespace BreakingNews
