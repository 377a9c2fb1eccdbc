/*
 * Reads the JSON assets of a resource folder into one flat map from key to text. Repeated keys are
 * caught in two places, inside an asset by the parser's callback and between assets by the map's
 * emplace, and the earlier value wins in both. GetDefaultValues builds the map under a mutex and
 * returns a reference to the cached copy, which stays valid until ResetForTests drops it.
 */
#include "services/config_defaults.h"

#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/text_assets.h"

namespace KorvixGames::Firebase {

namespace {

std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}

// Used only with CacheMutex held, for building and reading as well as for the reset.
std::unique_ptr<const std::map<std::string, std::string>>& Cache() {
  static std::unique_ptr<const std::map<std::string, std::string>> cache;
  return cache;
}

// Strings are handled first because dump would put quotes round them. A null becomes empty text,
// so its key still appears in the map.
std::string TextOf(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  if (value.is_structured()) return value.dump(2);
  return value.dump();
}

void LogDuplicate(const std::string& key) {
  engine::Log::Info("[RemoteConfig] Remote config: key [" + key + "] is duplicated in default values!");
}

}  // namespace

std::map<std::string, std::string> ConfigDefaults::Build(const std::string& folder) {
  std::map<std::string, std::string> values;
  for (const auto& [name, text] : LoadTextAssets(folder)) {
    std::set<std::string> seenHere;
    // A member repeated inside one asset is dropped as it is read, so its first value stays.
    const auto keepFirst = [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
      // Depth 1 is the top-level object. Names deeper down pass untouched, so {"a": {"b": 1}, "b":
      // 2} holds no repetition.
      if (depth != 1 || event != nlohmann::ordered_json::parse_event_t::key) return true;
      const std::string key = parsed.get<std::string>();
      if (seenHere.insert(key).second) return true;
      LogDuplicate(key);
      return false;
    };
    nlohmann::ordered_json asset;
    try {
      asset = nlohmann::ordered_json::parse(text, keepFirst);
    } catch (const nlohmann::json::parse_error& e) {
      throw std::runtime_error(folder + "/" + name + " is not valid JSON: " + e.what());
    }
    if (!asset.is_object()) throw std::runtime_error(folder + "/" + name + " is not a JSON object");
    for (const auto& [key, value] : asset.items()) {
      // Repetitions inside the asset are already gone, so a failed emplace means that an earlier
      // asset had the key.
      if (!values.emplace(key, TextOf(value)).second) LogDuplicate(key);
    }
  }
  return values;
}

const std::map<std::string, std::string>& ConfigDefaults::GetDefaultValues() {
  const std::lock_guard lock(CacheMutex());
  // If Build throws, the cache stays empty and the next call tries again.
  if (!Cache()) Cache() = std::make_unique<const std::map<std::string, std::string>>(Build("RemoteConfig"));
  return *Cache();
}

void ConfigDefaults::ResetForTests() {
  const std::lock_guard lock(CacheMutex());
  Cache().reset();
}

}  // namespace KorvixGames::Firebase
