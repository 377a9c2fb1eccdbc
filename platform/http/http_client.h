#pragma once

#include <functional>
#include <memory>
#include <stop_token>

#include "engine/task.h"
#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

namespace platform {

// The game's one HTTP client: https only, peer and host always verified (against the CA file of
// the setting "http_ca_file" when there is one, else the system store), with time-outs and a
// body cap per request. Requests run on a worker thread of the client's own.
class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse)>;

  // Reads the CA-file setting once, here.
  HttpClient();
  // Shutdown().
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Calls `onWorker` exactly once, on the worker thread, with the outcome: HttpError::Cancelled
  // when `token` is stopped first or the client shuts down. After Shutdown it is called at once,
  // on the calling thread. A callback may Send again, but must not shut the client down.
  void Send(HttpRequest request, Callback onWorker, std::stop_token token = {});
  // The same outcome as a task whose awaiter goes on on the main thread. A stop request also
  // completes it with HttpError::Cancelled rather than OperationCanceled, as the callback form.
  engine::Task<HttpResponse> SendAsync(HttpRequest request, std::stop_token token = {});

  // Cancels every request queued or in flight, delivers their outcomes and joins the worker.
  // Idempotent; not from a callback.
  void Shutdown();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
