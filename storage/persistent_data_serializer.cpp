/*
 * Searches JSON values, at any depth, for NaN and infinities, and reports a wrong stored type by
 * naming both the expected and the found one.
 */
#include "storage/persistent_data_serializer.h"

namespace KorvixGames::detail {

bool ContainsNonFiniteNumber(const nlohmann::json& json) {
  if (json.is_number_float()) return !std::isfinite(json.get<double>());
  if (json.is_structured()) {
    for (const auto& element : json) {
      if (ContainsNonFiniteNumber(element)) return true;
    }
  }
  return false;
}

void ThrowWrongType(const char* expected, const StoredJson& json) {
  throw std::invalid_argument(std::string("expected ") + expected + ", found " + json.type_name());
}

}  // namespace KorvixGames::detail
