#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Why no answer came. An HTTP error status is an answer, not one of these.
enum class HttpError { None, RefusedScheme, ConnectFailed, Timeout, Tls, TooLarge, Cancelled, Other };

std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
  // The final status after redirects; 0 when there was no answer.
  int status = 0;
  // Of the final answer, names in lower case, in the order received.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  HttpError error = HttpError::None;
  // Names the host at most, never the path or query.
  std::string errorMessage;

  // The server answered (whatever the status).
  bool Answered() const { return error == HttpError::None; }
  // The first header of that name, compared without regard to case.
  std::optional<std::string> Header(std::string_view name) const;

  static HttpResponse Failure(HttpError error, std::string message);
};

}  // namespace platform
