#pragma once

#include <map>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/json_text.h"
#include "foundation/text_asset.h"

namespace KorvixGames::VellumLocalization {

class LocalizationUtils {
 public:
  LocalizationUtils() = delete;

  // The asset's text read as T; throws the JSON reader's error when it is not one (or nests
  // deeper than engine::JsonText::kMaxDepth).
  template <typename T>
  static T ParseJson(const AssetBundleSimplified::TextAsset& asset) {
    return engine::JsonText::Parse(asset.Text()).template get<T>();
  }

  // Unites `source` into `target`: a key `target` lacks is added; where both hold a map, the two
  // are merged the same way; anywhere else `target` keeps its value. So what was merged first
  // wins.
  template <typename Value>
  static void MergeDictionaries(std::map<std::string, Value>& target, const std::map<std::string, Value>& source) {
    for (const auto& [key, value] : source) {
      auto found = target.find(key);
      if (found == target.end()) {
        target.emplace(key, value);
      } else if constexpr (IsMap<Value>::value) {
        MergeDictionaries(found->second, value);
      }
    }
  }

 private:
  template <typename T>
  struct IsMap : std::false_type {};
  template <typename V>
  struct IsMap<std::map<std::string, V>> : std::true_type {};
};

}  // namespace KorvixGames::VellumLocalization
