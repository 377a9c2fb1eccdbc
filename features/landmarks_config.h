#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/landmark_config_entry.h"

namespace Plumvale2::Landmarks {

// The landmarks in configuration order. The resource lists the entries' resource paths; each
// entry's asset name is its path's last part.
struct LandmarksConfig {
  std::vector<LandmarkConfigEntry> LandmarkConfigEntries;

  static LandmarkConfigEntry EntryFromJson(const nlohmann::ordered_json& json, std::string assetName);
  // Throws std::runtime_error naming the resource when it or an entry is missing, and
  // engine::JsonRecordError for a member of the wrong type.
  static LandmarksConfig Load(std::string_view resourcePath);
};

}  // namespace Plumvale2::Landmarks
