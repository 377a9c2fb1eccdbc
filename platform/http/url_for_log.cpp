#include "platform/http/url_for_log.h"

#include <memory>

#include <curl/curl.h>

#include "platform/http/curl_global.h"

namespace platform {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string value(text);
  curl_free(text);
  return value;
}

}  // namespace

std::string UrlForLog(std::string_view url) {
  EnsureCurlGlobalInit();
  const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  // Parsed as libcurl parses it, so the log names the host the request would go to.
  const std::string text(url);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return "(not a URL)";
  std::string shown = Part(parsed.get(), CURLUPART_SCHEME) + "://" + Part(parsed.get(), CURLUPART_HOST);
  if (const auto port = Part(parsed.get(), CURLUPART_PORT); !port.empty()) shown += ":" + port;
  return shown;
}

}  // namespace platform
