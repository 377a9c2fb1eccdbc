#pragma once

#include <functional>
#include <memory>

#include "features/breaking_news/timeline_config.h"
#include "startup/scene_arguments.h"

namespace BreakingNews {

// The argument record of "BreakingNews".
class BreakingNewsArguments : public Plumvale2::SceneManagement::SceneArguments {
 public:
  std::shared_ptr<const ::BreakingNews::TimelineConfig> TimelineConfig;  // the member is named like its type
  // Run once when the scene's root is destroyed, however the news ended; the service opens the
  // next queued news from it.
  std::function<void()> OnEnded;
};

}  // namespace BreakingNews
