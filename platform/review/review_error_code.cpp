/*
 * Translates review error codes to text and back through one table, so both directions agree.
 */
#include "platform/review/review_error_code.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// A new code needs a row here and a larger array size. Without the row it prints as "Unknown" and
// cannot be selected by name.
constexpr std::array<std::pair<ReviewErrorCode, std::string_view>, 5> kNames{{
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::StoreNotFound, "StoreNotFound"},
    {ReviewErrorCode::NetworkError, "NetworkError"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
    {ReviewErrorCode::InternalError, "InternalError"},
}};

}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
  for (const auto& [value, name] : kNames)
    if (value == code) return name;
  return "Unknown";
}

std::optional<ReviewErrorCode> ReviewErrorCodeFromName(std::string_view name) {
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}

}  // namespace platform
