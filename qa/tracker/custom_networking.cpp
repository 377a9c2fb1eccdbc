/*
 * Carries one HTTPS exchange for the tracker client, from path template to answer text.
 * RequestText fills the template and the query into a URL, has CreateRequest merge headers and
 * limits into a request, sends it and waits. A 2xx answer yields its body, anything else a
 * NetworkingError with the code and the URL. The time-outs can change between calls, and each
 * request takes the values current when it is built.
 */
#include "qa/tracker/custom_networking.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

namespace QATools {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Returns a pointer into list, valid as long as the list is; null means absent, and of equal names
// the first counts.
const std::string* Lookup(const ParamList& list, const std::string& name) {
  for (const auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // These characters stand for themselves in a URL. The others go byte by byte as hex, so "/"
    // (0x2F) becomes %2F and a value cannot add a path segment or a parameter.
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

CustomNetworking::CustomNetworking(std::shared_ptr<platform::HttpClient> http, std::string baseUrl, ParamList baseHeaders)
    : http(std::move(http)), baseUrl(std::move(baseUrl)), baseHeaders(std::move(baseHeaders)) {}

void CustomNetworking::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds request) {
  if (connect.count() <= 0 || request.count() <= 0) throw std::invalid_argument("time-outs must be positive");
  connectTimeout = connect;
  requestTimeout = request;
}

std::string CustomNetworking::BuildPath(const std::string& path, const std::optional<ParamList>& pathParams) {
  // Without a list the path is returned as it is, braces included; with an empty list, a name in
  // braces is an error.
  if (!pathParams) return path;
  static const std::regex kName(R"([{]([\w_-]+)[}])");
  std::string built;
  auto from = path.cbegin();
  for (std::sregex_iterator match(path.begin(), path.end(), kName), end; match != end; ++match) {
    const std::string name = (*match)[1].str();
    const std::string* value = Lookup(*pathParams, name);
    if (!value || value->empty())
      throw std::invalid_argument("[CustomNetworking] the path '" + path + "' needs a value for '" + name + "'");
    // Copies the text since the last match, then the value: "/team/{teamId}/space" with 123 grows
    // to "/team/" and then "/team/123", and "/space" follows after the loop.
    built.append(from, path.cbegin() + match->position(0));
    built += PercentEncode(*value);
    from = path.cbegin() + match->position(0) + match->length(0);
  }
  built.append(from, path.cend());
  return built;
}

std::string CustomNetworking::BuildQueryParameters(const std::optional<ParamList>& queryParams) {
  if (!queryParams) return {};
  std::string query;
  for (const auto& [name, value] : *queryParams) {
    if (!query.empty()) query += '&';
    query += PercentEncode(name) + "=" + PercentEncode(value);
  }
  return query;
}

std::string CustomNetworking::BuildURL(const std::string& path, const std::optional<ParamList>& pathParams,
                                       const std::optional<ParamList>& queryParams) const {
  return "https://" + baseUrl + BuildPath(path, pathParams) + (queryParams ? "?" : "") +
         BuildQueryParameters(queryParams);
}

platform::HttpRequest CustomNetworking::CreateRequest(platform::HttpMethod method, std::string url,
                                                      const ParamList& headers, std::optional<std::string> body) const {
  platform::HttpRequest request;
  request.method = method;
  request.url = std::move(url);
  for (const auto& [name, value] : baseHeaders) {
    // Header names ignore case, so the comparison does too. A base header that the call repeats is
    // left out, or the request would carry two Content-Type lines.
    const bool replaced = std::any_of(headers.begin(), headers.end(),
                                      [&](const auto& extra) { return Lower(extra.first) == Lower(name); });
    if (!replaced) request.headers.emplace_back(name, value);
  }
  for (const auto& header : headers) request.headers.push_back(header);
  if (body) request.body = std::move(*body);
  // A redirect comes back as its 3xx status and so as an error, and the Authorization header is
  // not carried on to another address.
  request.followRedirects = false;
  request.connectTimeout = connectTimeout;
  request.totalTimeout = requestTimeout;
  request.maxBodyBytes = kMaxAnswerBytes;
  return request;
}

// Arguments are taken by value because the coroutine outlives the call. A path that BuildPath
// refuses fails the task before anything is sent.
engine::Task<std::string> CustomNetworking::RequestText(platform::HttpMethod method, std::string path,
                                                        std::optional<ParamList> pathParams,
                                                        std::optional<ParamList> queryParams, ParamList headers,
                                                        std::optional<std::string> body, std::stop_token token) {
  // Everything the exchange needs is taken before the first wait, so this object may go meanwhile.
  const std::string url = BuildURL(path, pathParams, queryParams);
  const std::shared_ptr<platform::HttpClient> client = http;
  auto sending = client->SendAsync(CreateRequest(method, url, headers, std::move(body)), token);
  const platform::HttpResponse response = co_await std::move(sending);
  if (response.Answered() && response.status >= 200 && response.status < 300) co_return response.body;
  // Without an answer there is no HTTP status to explain the failure, so the client's own message
  // gives the reason.
  const std::string reason =
      response.Answered() ? "HTTP status " + std::to_string(response.status) : response.errorMessage;
  throw NetworkingError(response.status, "[CustomNetworking] Error (code " + std::to_string(response.status) +
                                             ") in Request '" + url + "': " + reason +
                                             "\nErrorResponse: " + response.body);
}

}  // namespace QATools
