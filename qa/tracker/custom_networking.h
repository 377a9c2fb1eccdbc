#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/task.h"
#include "platform/http/http_client.h"
#include "qa/tracker/json_record_reader.h"

namespace QATools {

// Names and values in the order they are to be sent.
using ParamList = std::vector<std::pair<std::string, std::string>>;

// A failed exchange: "[CustomNetworking] Error (code {status}) in Request '{url}': {reason}"
// followed by "\nErrorResponse: " and the answer's text. The code is 0 when nothing answered.
class NetworkingError : public std::runtime_error {
 public:
  NetworkingError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// A small REST layer over the game's HTTPS client: URLs from path templates and parameter lists,
// one request at a time each, the JSON answer read into a record. Requests go to
// "https://" + baseUrl + path; nothing follows a redirect. Header values are never shown.
class CustomNetworking {
 public:
  static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
  static constexpr std::chrono::milliseconds kDefaultRequestTimeout{60'000};
  static constexpr std::size_t kMaxAnswerBytes = 16 * 1024 * 1024;

  CustomNetworking(std::shared_ptr<platform::HttpClient> http, std::string baseUrl, ParamList baseHeaders);

  void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds request);

  // Every "{name}" of `path` replaced by its value, percent-encoded; a name without a value, or
  // with an empty one, throws. Without a list the path is used unchanged.
  static std::string BuildPath(const std::string& path, const std::optional<ParamList>& pathParams);
  // "name=value" pairs, both percent-encoded, joined with "&"; empty without a list.
  static std::string BuildQueryParameters(const std::optional<ParamList>& queryParams);
  // "https://" + baseUrl + path, then "?" and the query when a list was given (even an empty one).
  std::string BuildURL(const std::string& path, const std::optional<ParamList>& pathParams,
                       const std::optional<ParamList>& queryParams) const;
  // The request itself: base headers, then the extra ones (an extra one replaces a base header of
  // the same name, compared without regard to case), the raw body when given.
  platform::HttpRequest CreateRequest(platform::HttpMethod method, std::string url, const ParamList& headers,
                                      std::optional<std::string> body) const;

  // The answer's text of a request that succeeded (a 2xx status); fails with NetworkingError.
  // A stop request ends the wait with engine::OperationCanceled and cancels the transfer.
  engine::Task<std::string> RequestText(platform::HttpMethod method, std::string path, std::optional<ParamList> pathParams,
                                        std::optional<ParamList> queryParams, ParamList headers,
                                        std::optional<std::string> body, std::stop_token token);

  template <typename T>
  engine::Task<T> Request(platform::HttpMethod method, std::string path, std::optional<ParamList> pathParams,
                          std::optional<ParamList> queryParams, ParamList headers, std::optional<std::string> body,
                          std::stop_token token) {
    auto text = RequestText(method, std::move(path), std::move(pathParams), std::move(queryParams), std::move(headers),
                            std::move(body), token);
    return ParseAnswer<T>(std::move(text), token);
  }

 private:
  template <typename T>
  static engine::Task<T> ParseAnswer(engine::Task<std::string> text, std::stop_token) {
    const std::string answer = co_await std::move(text);
    co_return JsonRecordReader::Parse<T>(nlohmann::json::parse(answer));
  }

  std::shared_ptr<platform::HttpClient> http;
  std::string baseUrl;
  ParamList baseHeaders;
  std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
  std::chrono::milliseconds requestTimeout = kDefaultRequestTimeout;
};

// RFC 3986: every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as "%XX".
std::string PercentEncode(std::string_view text);

}  // namespace QATools
