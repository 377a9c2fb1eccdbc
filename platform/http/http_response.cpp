/*
 * Puts error kinds into words, looks up response headers by name and builds responses that stand
 * for a failure.
 */
#include "platform/http/http_response.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::string_view HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "none";
    case HttpError::RefusedScheme: return "refused scheme";
    case HttpError::ConnectFailed: return "connect failed";
    case HttpError::Timeout: return "timeout";
    case HttpError::Tls: return "TLS failed";
    case HttpError::TooLarge: return "response too large";
    case HttpError::Cancelled: return "cancelled";
    case HttpError::Other: return "other";
  }
  return "unknown";
}

// Searches in the order received, so the first of two equal names wins; nullopt tells a missing
// header from an empty one.
std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  const auto same = [name](const std::string& candidate) {
    // Given both ends, std::equal compares lengths too: "content" does not match "content-type".
    return std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  for (const auto& [key, value] : headers)
    if (same(key)) return value;
  return std::nullopt;
}

// The status stays 0 and the body empty.
HttpResponse HttpResponse::Failure(HttpError error, std::string message) {
  HttpResponse response;
  response.error = error;
  response.errorMessage = std::move(message);
  return response;
}

}  // namespace platform
