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

}  // namespace KorvixGames::detail
