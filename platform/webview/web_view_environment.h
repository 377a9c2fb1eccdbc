#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class HttpClient;

// What the embedded web view takes from the game: the HTTPS client that fetches its pages, and a
// way to open an https address in the system browser (empty: the page offers no such button).
struct WebViewEnvironment {
  std::shared_ptr<HttpClient> http;
  std::function<void(const std::string& url)> openUrl;
};

}  // namespace platform
