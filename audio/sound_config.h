#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace KxAudioService::Configs {

// One sound key of the configuration with the clips it may play (one picked at random per play).
struct SoundEntry {
  std::string Name;
  std::vector<std::string> SoundClipsNames;
};

// The sound configuration asset "SoundConfig": the sound keys and the channels' volume bounds.
struct SoundConfig {
  static constexpr const char* kResourcePath = "SoundConfig";

  std::vector<SoundEntry> SoundList;
  // Kept for the asset's sake; the service does not read it.
  std::string SoundSourcePath;
  float SfxMinVolume = 0;
  float SfxMaxVolume = 1;
  float BgmMinVolume = 0;
  float BgmMaxVolume = 1;

  // Member by member; a missing member keeps its default, a wrong type throws
  // engine::JsonRecordError naming `recordName`.
  static SoundConfig FromJson(const nlohmann::ordered_json& json, const std::string& recordName);
  // The asset at kResourcePath; throws std::runtime_error when there is none.
  static SoundConfig Load();
};

}  // namespace KxAudioService::Configs
