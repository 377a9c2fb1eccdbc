#pragma once

#include <string>

namespace KorvixGames::Firebase {

// Our schemas are written with draft-4 style "required" lists; the checker applies draft 3, where
// "required" is a boolean on the property's own schema. This moves each list onto its properties.
class SchemaRequiredFixer {
 public:
  // Throws nlohmann::json::parse_error for a text that is not JSON, std::invalid_argument for
  // JSON that is not an object.
  static std::string FixRequiredElements(const std::string& baseSchema);
};

}  // namespace KorvixGames::Firebase
