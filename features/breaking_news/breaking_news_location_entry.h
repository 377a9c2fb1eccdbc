#pragma once

#include <memory>

#include "features/breaking_news/breaking_news_locations.h"
#include "features/breaking_news/timeline_config.h"

namespace BreakingNews {

class BreakingNewsLocationEntry {
 public:
  virtual ~BreakingNewsLocationEntry() = default;

  BreakingNewsLocations Location = BreakingNewsLocations::GrowTree;
  std::shared_ptr<const ::BreakingNews::TimelineConfig> TimelineConfig;  // the member is named like its type
};

}  // namespace BreakingNews
