/*
 * Builds the wallet's configuration from a JSON record, reading the save interval and then one
 * entry for each element of "credits".
 */
#include "storage/credit_config.h"

#include "engine/json_fields.h"

namespace KorvixGames {

CreditConfig CreditConfig::FromJson(const nlohmann::ordered_json& json, const std::string& recordName) {
  CreditConfig config;
  const engine::JsonFields fields(json, recordName);
  fields.Read("CreditsPersistenceSyncInterval", config.CreditsPersistenceSyncInterval);
  fields.ReadArray("credits", config.credits, [](const nlohmann::ordered_json& element, const std::string& name) {
    CreditConfigEntry entry;
    // Each element is read under its own name; an element without "Value" keeps a starting balance
    // of 0.
    const engine::JsonFields entryFields(element, name);
    entryFields.Read("Name", entry.Name);
    entryFields.Read("Value", entry.Value);
    return entry;
  });
  return config;
}

}  // namespace KorvixGames
