/*
 * Loads the landmark configuration in two steps: one resource lists paths, and each path is then
 * loaded and read as a landmark with its levels. A resource that fails to load ends the whole load
 * with an exception, so no partial configuration is returned.
 */
#include "features/landmarks_config.h"

#include <stdexcept>

#include "engine/json_fields.h"
#include "engine/resources.h"

namespace Plumvale2::Landmarks {
namespace {

using Json = nlohmann::ordered_json;
using Fields = engine::JsonFields<Json>;

Json LoadResource(std::string_view path) {
  auto json = engine::Resources::LoadJson(path);
  if (!json) throw std::runtime_error("Could not load \"" + std::string(path) + "\": the resource is missing or unreadable");
  return std::move(*json);
}

LandmarkLevel ReadLevel(const Json& json, const std::string& name) {
  const Fields fields(json, name);
  LandmarkLevel level;
  fields.Read("Level", level.Level);
  fields.Read("Image", level.Image);
  fields.Read("BoostValue", level.BoostValue);
  return level;
}

}  // namespace

LandmarkConfigEntry LandmarksConfig::EntryFromJson(const Json& json, std::string assetName) {
  const Fields fields(json, assetName);
  LandmarkConfigEntry entry;
  fields.Read("DisplayNameKey", entry.DisplayNameKey);
  fields.Read("UnlockRank", entry.UnlockRank);
  fields.ReadArray("Levels", entry.Levels, ReadLevel);
  // Moved only after the reads, because fields was built from this name.
  entry.AssetName = std::move(assetName);
  return entry;
}

LandmarksConfig LandmarksConfig::Load(std::string_view resourcePath) {
  const Json json = LoadResource(resourcePath);
  const Fields fields(json, std::string(resourcePath));
  std::vector<std::string> paths;
  fields.ReadArray("LandmarkConfigEntries", paths, [](const Json& element, const std::string& name) {
    if (!element.is_string()) throw engine::JsonRecordError(name + ": expected a resource path");
    return element.get<std::string>();
  });
  LandmarksConfig config;
  for (const auto& path : paths) {
    // The part after the last slash is the asset name, so "Landmarks/Castle" gives "Castle"; a
    // path without a slash is the name itself. It must match a LandmarkEnum member, which
    // LandmarksService checks later.
    const auto slash = path.find_last_of('/');
    config.LandmarkConfigEntries.push_back(
        EntryFromJson(LoadResource(path), slash == std::string::npos ? path : path.substr(slash + 1)));
  }
  return config;
}

}  // namespace Plumvale2::Landmarks
