/*
 * Turns the JSON of the sound configuration into a SoundConfig. Load fetches the asset and passes
 * its path on as the record name, so a type error names the asset it came from. FromJson reads the
 * sound keys with a nested reader per entry, then the source path and the four volume bounds; it
 * does not check that a minimum lies below its maximum or that a key has clips.
 */
#include "audio/sound_config.h"

#include <stdexcept>

#include "engine/json_fields.h"
#include "engine/resources.h"

namespace KxAudioService::Configs {

SoundConfig SoundConfig::FromJson(const nlohmann::ordered_json& json, const std::string& recordName) {
  SoundConfig config;
  const engine::JsonFields fields(json, recordName);
  fields.ReadArray("SoundList", config.SoundList, [](const nlohmann::ordered_json& element, const std::string& name) {
    SoundEntry entry;
    const engine::JsonFields entryFields(element, name);
    entryFields.Read("Name", entry.Name);
    entryFields.ReadArray("SoundClipsNames", entry.SoundClipsNames,
                          [](const nlohmann::ordered_json& clip, const std::string& clipName) {
                            // Checked before the conversion so that a number or null in the list
                            // fails with the element's own name, not with the JSON library's type
                            // error.
                            if (!clip.is_string()) throw engine::JsonRecordError(clipName + ": expected a string");
                            return clip.get<std::string>();
                          });
    return entry;
  });
  fields.Read("SoundSourcePath", config.SoundSourcePath);
  fields.Read("SfxMinVolume", config.SfxMinVolume);
  fields.Read("SfxMaxVolume", config.SfxMaxVolume);
  fields.Read("BgmMinVolume", config.BgmMinVolume);
  fields.Read("BgmMaxVolume", config.BgmMaxVolume);
  return config;
}

SoundConfig SoundConfig::Load() {
  const auto json = engine::Resources::LoadJson(kResourcePath);
  if (!json) throw std::runtime_error("Could not find any SoundConfig. Create a config asset at the resources folder.");
  return FromJson(*json, kResourcePath);
}

}  // namespace KxAudioService::Configs
