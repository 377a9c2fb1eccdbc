/*
 * Carries out one request on a libcurl easy handle: checks it, sets the handle up, gathers the
 * answer through callbacks and turns the result code into an HttpResponse. Prepare comes first,
 * and a response from it means that the request must not be run. During the transfer libcurl calls
 * OnHeader, OnBody and OnProgress with this object's address, so the object must not move. Finish
 * comes last and reads what they left in response_ and tooLarge_.
 */
#include "platform/http/http_transfer.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "platform/http/curl_global.h"

namespace platform {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// tolower is defined for unsigned char values; a plain char above 0x7f may be negative, hence the
// cast.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The scheme as libcurl reads it, "" when the text is no URL with a scheme.
std::string SchemeOf(const std::string& url) {
  // CURLU_NON_SUPPORT_SCHEME lets schemes libcurl does not support parse as well, so that the
  // refusal can name them.
  const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return {};
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) return {};
  // Copied first, because the text is libcurl's and has to go back through curl_free.
  std::string value = Lower(scheme);
  curl_free(scheme);
  return value;
}

// Visible ASCII without a colon: "X-Plum" passes, "X Plum" and "X-Plum:" do not. A colon would let
// the name run into the value.
bool IsToken(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != ':';
  });
}

// A line break would start another header, and a zero byte would cut the line short once it is
// passed as a C string. The length 3 keeps that zero in the set.
bool IsFieldValue(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Line ends are cut here as well, since libcurl hands over header lines with their CRLF.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// An abort by OnProgress and a write stopped by OnBody both come out as Other here; Finish then
// corrects them.
HttpError ErrorFor(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::RefusedScheme;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: return HttpError::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED: return HttpError::Tls;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    default: return HttpError::Other;
  }
}

}  // namespace

HttpTransfer::HttpTransfer(HttpRequest request, std::optional<std::string> caFile)
    : request_(std::move(request)), caFile_(std::move(caFile)) {}

// The easy handle goes first, as it still refers to the form and the header list. Each pointer is
// null when Prepare stopped before making it.
HttpTransfer::~HttpTransfer() {
  if (curl_) curl_easy_cleanup(curl_);
  if (mime_) curl_mime_free(mime_);
  if (headers_) curl_slist_free_all(headers_);
}

// Returns a response when the request cannot be sent, nullopt when the handle is ready. Checking
// first means that a refused request never gets a handle.
std::optional<HttpResponse> HttpTransfer::Prepare() {
  if (auto refusal = CheckRequest()) return refusal;
  return SetUp();
}

std::optional<HttpResponse> HttpTransfer::CheckRequest() const {
  const std::string scheme = SchemeOf(request_.url);
  if (scheme.empty()) return HttpResponse::Failure(HttpError::RefusedScheme, "refused: not a URL with a scheme");
  if (scheme != "https")
    return HttpResponse::Failure(HttpError::RefusedScheme, "refused: only https is allowed, not " + scheme);
  if (request_.method == HttpMethod::Get && (!request_.body.empty() || !request_.parts.empty()))
    return HttpResponse::Failure(HttpError::Other, "refused: a GET request carries no body");
  if (!request_.body.empty() && !request_.parts.empty())
    return HttpResponse::Failure(HttpError::Other, "refused: a request has a body or form parts, not both");
  // libcurl reads zero as "no limit".
  if (request_.connectTimeout.count() <= 0 || request_.totalTimeout.count() <= 0)
    return HttpResponse::Failure(HttpError::Other, "refused: time-outs must be positive");
  for (const auto& [name, value] : request_.headers)
    if (!IsToken(name) || !IsFieldValue(value))
      // The value may be a secret; only the name is shown.
      return HttpResponse::Failure(HttpError::Other, "refused: malformed header \"" + Lower(name) + "\"");
  for (const auto& part : request_.parts)
    if (part.name.empty()) return HttpResponse::Failure(HttpError::Other, "refused: a form part without a name");
  return std::nullopt;
}

// An early return frees nothing here; what was made so far is left to the destructor.
std::optional<HttpResponse> HttpTransfer::SetUp() {
  EnsureCurlGlobalInit();
  curl_ = curl_easy_init();
  if (!curl_) return HttpResponse::Failure(HttpError::Other, "libcurl could not make a handle");
  // Stays false after the first failure and skips the settings that follow, so one check at the
  // end covers them all.
  bool ok = true;
  // curl_easy_setopt is variadic and converts nothing: each value must have the very type its
  // option reads, hence 1L and the casts.
  const auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(curl_, option, value) == CURLE_OK; };

  set(CURLOPT_URL, request_.url.c_str());
  // https for the request and for every redirect: anything else fails inside libcurl too.
#if LIBCURL_VERSION_NUM >= 0x075500
  set(CURLOPT_PROTOCOLS_STR, "https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
#else
  set(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTPS));
  set(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTPS));
#endif
  set(CURLOPT_FOLLOWLOCATION, request_.followRedirects ? 1L : 0L);
  set(CURLOPT_MAXREDIRS, 5L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (caFile_) set(CURLOPT_CAINFO, caFile_->c_str());
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request_.connectTimeout.count()));
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(request_.totalTimeout.count()));
  // Refuses a declared length over the cap before any of the body comes; OnBody catches the rest.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBodyBytes));
  // Several threads: libcurl must not touch signal handlers.
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_ERRORBUFFER, errorText_.data());
  set(CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
  set(CURLOPT_NOPROGRESS, 0L);

  bool hasExpect = false;
  for (const auto& [name, value] : request_.headers) {
    // A caller's own Expect header is left to stand.
    hasExpect = hasExpect || Lower(name) == "expect";
    // "Name;" is how libcurl sends a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    // On failure this returns null and leaves the old list as it was, so headers_ is replaced only
    // on success and can still be freed.
    curl_slist* grown = curl_slist_append(headers_, line.c_str());
    if (!grown) return HttpResponse::Failure(HttpError::Other, "out of memory for the headers");
    headers_ = grown;
  }
  // A body would otherwise wait for "100 Continue" from servers that never send it.
  if (!hasExpect && request_.method != HttpMethod::Get) headers_ = curl_slist_append(headers_, "Expect:");
  if (headers_) set(CURLOPT_HTTPHEADER, headers_);

  if (request_.method != HttpMethod::Get) {
    // An empty body takes the second branch and goes out with length 0. libcurl does not copy the
    // bytes given as POSTFIELDS; request_ keeps them alive.
    if (!request_.parts.empty()) {
      mime_ = curl_mime_init(curl_);
      for (const auto& part : request_.parts) {
        curl_mimepart* field = curl_mime_addpart(mime_);
        // The data call takes a length, so a part may hold zero bytes. Without a file name the
        // part stays a plain field.
        ok = ok && field && curl_mime_name(field, part.name.c_str()) == CURLE_OK &&
             curl_mime_data(field, part.bytes.data(), part.bytes.size()) == CURLE_OK &&
             (part.fileName.empty() || curl_mime_filename(field, part.fileName.c_str()) == CURLE_OK) &&
             (part.contentType.empty() || curl_mime_type(field, part.contentType.c_str()) == CURLE_OK);
      }
      set(CURLOPT_MIMEPOST, mime_);
    } else {
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
      set(CURLOPT_POSTFIELDS, request_.body.c_str());
    }
    // Both kinds of body make the request a POST; this changes only the method word. libcurl
    // copies the string, so a temporary will do.
    if (request_.method != HttpMethod::Post) set(CURLOPT_CUSTOMREQUEST, std::string(HttpMethodName(request_.method)).c_str());
  }
  if (!ok) return HttpResponse::Failure(HttpError::Other, "libcurl refused the request's settings");
  return std::nullopt;
}

// Call it once, after the transfer has ended: it moves the gathered response out. On failure that
// response, with any partial body, is dropped.
HttpResponse HttpTransfer::Finish(CURLcode code) {
  HttpResponse response = std::move(response_);
  response_ = {};
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    return response;
  }
  HttpError error = ErrorFor(code);
  // OnBody's stop reaches libcurl as a write error, so the flag tells what really happened.
  if (tooLarge_) error = HttpError::TooLarge;
  // Both conditions count: a transfer that failed by itself just as the token was stopped keeps
  // its own error.
  if (code == CURLE_ABORTED_BY_CALLBACK && CancelRequested()) error = HttpError::Cancelled;
  std::string message;
  switch (error) {
    case HttpError::TooLarge:
      message = "response too large (over " + std::to_string(request_.maxBodyBytes) + " bytes)";
      break;
    case HttpError::Cancelled: message = "cancelled"; break;
    case HttpError::RefusedScheme: message = "refused: a redirect left https"; break;
    default:
      // libcurl's own words name the host at most, never the path or query.
      message = curl_easy_strerror(code);
      if (errorText_[0] != '\0') message += std::string(": ") + errorText_.data();
      break;
  }
  return HttpResponse::Failure(error, std::move(message));
}

std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<HttpTransfer*>(self);
  const std::size_t bytes = size * count;
  // Checked before appending, so the body never passes the cap: with 262140 of 262144 bytes held,
  // 4 more fit and 5 end the transfer.
  if (transfer.response_.body.size() + bytes > transfer.request_.maxBodyBytes) {
    transfer.tooLarge_ = true;
#ifdef CURL_WRITEFUNC_ERROR
    return CURL_WRITEFUNC_ERROR;
#else
    return 0;
#endif
  }
  transfer.response_.body.append(data, bytes);
  return bytes;
}

// Gets one line per call: "Content-Length: 11" becomes {"content-length", "11"}. Only the first
// colon splits, so a URL in Location stays whole, and the blank line that ends the headers is
// passed over.
std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<HttpTransfer*>(self);
  const std::size_t bytes = size * count;
  const std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {
    // A new answer (after a redirect or a 100 Continue): only the final one's headers count.
    transfer.response_.headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer.response_.headers.emplace_back(Lower(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
  }
  return bytes;
}

// libcurl calls this regularly, even while no data moves; a non-zero result ends the transfer with
// CURLE_ABORTED_BY_CALLBACK.
int HttpTransfer::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<HttpTransfer*>(self)->CancelRequested() ? 1 : 0;
}

}  // namespace platform
