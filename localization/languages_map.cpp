/*
 * Converts the JSON record of offered languages into a LanguagesMap, turning each device language
 * name into its enum value.
 */
#include "localization/languages_map.h"

#include "engine/json_fields.h"
#include "engine/json_text.h"

namespace KorvixGames::VellumLocalization {

LanguagesMap LanguagesMap::FromJson(const nlohmann::ordered_json& json, const std::string& recordName) {
  LanguagesMap map;
  const engine::JsonFields fields(json, recordName);
  fields.Read("DefaultLanguageName", map.DefaultLanguageName);
  fields.ReadArray("Languages", map.Languages, [](const nlohmann::ordered_json& element, const std::string& name) {
    Language language;
    const engine::JsonFields entry(element, name);
    std::string systemLanguage;
    entry.Read("SystemLanguage", systemLanguage);
    // The presence check lets an entry without this field keep the English default, while a
    // present but unknown name is an error.
    if (entry.Has("SystemLanguage")) {
      const auto parsed = engine::SystemLanguageFromName(systemLanguage);
      // Fail must not return here, because the next line dereferences the parsed value.
      if (!parsed) entry.Fail("SystemLanguage", "unknown device language \"" + systemLanguage + "\"");
      language.SystemLanguage = *parsed;
    }
    entry.Read("LanguageName", language.LanguageName);
    entry.Read("Active", language.Active);
    return language;
  });
  return map;
}

// The asset name doubles as the record name handed to JsonFields.
std::shared_ptr<LanguagesMap> LanguagesMap::FromBundleFile(std::string name, std::string contents) {
  return std::make_shared<LanguagesMap>(FromJson(engine::JsonText::Parse<nlohmann::ordered_json>(contents), name));
}

}  // namespace KorvixGames::VellumLocalization
