/*
 * Starts libcurl behind a once flag; a failed start throws and leaves the flag unset, so the next
 * caller tries again.
 */
#include "platform/http/curl_global.h"

#include <mutex>
#include <stdexcept>

#include <curl/curl.h>

namespace platform {

void EnsureCurlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("HTTP: libcurl failed to start");
  });
}

}  // namespace platform
