#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "localization/language.h"

namespace KorvixGames::VellumLocalization {

// Which languages the game offers and which one stands in when the device's is not offered.
// Shipped as an asset of the localization bundle:
//
//   { "DefaultLanguageName": "en",
//     "Languages": [ { "SystemLanguage": "Portuguese", "LanguageName": "pt", "Active": true } ] }
//
// "SystemLanguage" is the device language's name as engine::SystemLanguageName spells it.
class LanguagesMap {
 public:
  static constexpr std::string_view kAssetType = "LanguagesMap";

  std::string DefaultLanguageName = "en";
  std::vector<Language> Languages;

  // Throws engine::JsonRecordError (or the JSON reader's error) when the record is malformed or
  // names a device language that does not exist.
  static LanguagesMap FromJson(const nlohmann::ordered_json& json, const std::string& recordName = "LanguagesMap");
  static std::shared_ptr<LanguagesMap> FromBundleFile(std::string name, std::string contents);
};

}  // namespace KorvixGames::VellumLocalization
