#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

#include <curl/curl.h>

#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

namespace platform {

// One request's libcurl easy handle with what it reads and writes. Made on any thread; after
// Prepare only the client's worker touches it, except RequestCancel.
class HttpTransfer {
 public:
  HttpTransfer(HttpRequest request, std::optional<std::string> caFile);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  const HttpRequest& Request() const { return request_; }
  // Checks the request and sets up the handle; the outcome when it must not be sent at all.
  std::optional<HttpResponse> Prepare();
  CURL* Handle() const { return curl_; }
  // The outcome once libcurl reports the transfer done.
  HttpResponse Finish(CURLcode code);

  // Any thread: the transfer stops at its next progress call.
  void RequestCancel() { cancel_.store(true, std::memory_order_release); }
  bool CancelRequested() const { return cancel_.load(std::memory_order_acquire); }

 private:
  std::optional<HttpResponse> CheckRequest() const;
  std::optional<HttpResponse> SetUp();

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

  HttpRequest request_;
  std::optional<std::string> caFile_;
  CURL* curl_ = nullptr;
  curl_slist* headers_ = nullptr;
  curl_mime* mime_ = nullptr;
  std::array<char, CURL_ERROR_SIZE> errorText_{};
  std::atomic<bool> cancel_{false};
  bool tooLarge_ = false;
  HttpResponse response_;
};

}  // namespace platform
