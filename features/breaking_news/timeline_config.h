#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/timeline_asset.h"
#include "features/breaking_news/dialogue_config.h"

namespace BreakingNews {

// A cut-scene: the timeline to play and its shots. Name is the asset's name (the last part of
// its resource path), which analytics reports as the news name.
struct TimelineConfig {
  std::string Name;
  std::shared_ptr<const engine::TimelineAsset> Timeline;
  std::vector<DialogueConfig> Shots;
};

}  // namespace BreakingNews
