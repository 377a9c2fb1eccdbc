#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post, Put, Patch, Delete };

inline constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
inline constexpr std::chrono::milliseconds kDefaultTotalTimeout{30'000};
inline constexpr std::size_t kDefaultMaxBodyBytes = 256 * 1024;

// One part of a multipart/form-data body: a file when `fileName` is set, else a plain field.
struct HttpFormPart {
  std::string name;
  std::string fileName;
  std::string contentType;
  std::string bytes;
};

// What to send. Only https URLs are sent. A request has a `body` or form `parts`, not both,
// and a GET has neither. Header values may be secrets: they are never logged.
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::vector<HttpFormPart> parts;
  // Time-outs must be positive.
  std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
  // False: a redirect is the answer (its status and headers), not followed.
  bool followRedirects = true;
  // The whole exchange, redirects included.
  std::chrono::milliseconds totalTimeout = kDefaultTotalTimeout;
  // A longer response body ends the transfer as HttpError::TooLarge.
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
};

std::string_view HttpMethodName(HttpMethod method);

}  // namespace platform
