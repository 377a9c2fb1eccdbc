/*
 * Rewrites a parsed JSON schema in place, turning lists of required names into flags on the named
 * properties. The text is parsed once, Fix walks down through object properties and array items,
 * and the changed tree is written back out with its keys in their original order.
 */
#include "services/schema_required_fixer.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace KorvixGames::Firebase {

namespace {

using Json = nlohmann::ordered_json;

// Matches only a single string, so {"type":["object","null"]} is neither object nor array and Fix
// leaves it and everything below it unchanged.
bool HasType(const Json& schema, const char* type) {
  const auto it = schema.find("type");
  return it != schema.end() && it->is_string() && it->get_ref<const std::string&>() == type;
}

void Fix(Json& schema) {
  if (!schema.is_object()) return;
  if (HasType(schema, "object")) {
    const auto properties = schema.find("properties");
    const bool hasProperties = properties != schema.end() && properties->is_object();
    if (hasProperties) {
      // Children go first: the flag set below would overwrite a child's own "required" list before
      // it was moved.
      for (auto& [name, property] : properties->items()) Fix(property);
    }
    const auto required = schema.find("required");
    if (required != schema.end() && required->is_array()) {
      for (const auto& name : *required) {
        if (!hasProperties || !name.is_string()) continue;
        const auto property = properties->find(name.get<std::string>());
        if (property != properties->end() && property->is_object()) (*property)["required"] = true;
      }
      schema.erase("required");
    }
  } else if (HasType(schema, "array")) {
    const auto items = schema.find("items");
    if (items == schema.end()) return;
    if (items->is_array()) {
      for (auto& item : *items) Fix(item);
    } else {
      Fix(*items);
    }
  }
}

}  // namespace

std::string SchemaRequiredFixer::FixRequiredElements(const std::string& baseSchema) {
  Json schema = Json::parse(baseSchema);
  if (!schema.is_object()) throw std::invalid_argument("a schema must be a JSON object");
  Fix(schema);
  return schema.dump();
}

}  // namespace KorvixGames::Firebase
