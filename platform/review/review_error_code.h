#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Why a step of the store's review flow failed.
enum class ReviewErrorCode { NoError, StoreNotFound, NetworkError, InvalidRequest, InternalError };

std::string_view ReviewErrorCodeName(ReviewErrorCode code);
// The code of a name ReviewErrorCodeName gives; none for any other text.
std::optional<ReviewErrorCode> ReviewErrorCodeFromName(std::string_view name);

}  // namespace platform
