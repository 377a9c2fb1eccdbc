/*
 * Runs HTTP requests on one worker thread that drives a libcurl multi handle. Send wraps a request
 * with its callback and queues it under a mutex; the worker takes the queue, starts the transfers,
 * and removes each one from the set before delivering its response. Cancelling, queueing and
 * shutting down all leave a mark and then wake the worker, which does the ending itself. Refusals,
 * failures and cancellations reach the callback as responses too. Shutdown has to join the worker
 * before the multi handle is freed.
 */
#include "platform/http/http_client.h"

#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "engine/completion_source.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "platform/http/curl_global.h"
#include "platform/http/http_transfer.h"
#include "platform/http/url_for_log.h"

namespace platform {

namespace {

// The longest the worker sleeps with nothing to do; new requests and stop requests wake it.
constexpr int kIdlePollMs = 1000;

// Runs where the stop is requested: marks the transfer and wakes the worker to end it now.
struct WakeOnStop {
  HttpTransfer* transfer;
  CURLM* multi;
  void operator()() const {
    transfer->RequestCancel();
    curl_multi_wakeup(multi);
  }
};

}  // namespace

struct HttpClient::Impl {
  struct Pending {
    // logUrl is declared before transfer and so is initialised first, while request.url is still
    // there; the next initialiser moves the request away.
    Pending(HttpRequest request, std::optional<std::string> caFile, Callback done)
        : logUrl(UrlForLog(request.url)),
          transfer(std::move(request), std::move(caFile)),
          callback(std::move(done)) {}
    std::string logUrl;
    HttpTransfer transfer;
    Callback callback;
    // Last, so it is gone before the transfer it points at.
    std::optional<std::stop_callback<WakeOnStop>> onStop;
  };

  Impl() : caFile(engine::Settings::Get("http_ca_file")) {
    EnsureCurlGlobalInit();
    multi = curl_multi_init();
    if (!multi) throw std::runtime_error("HTTP: libcurl could not make a transfer set");
    // Started last, because Run uses the multi handle from its first round.
    worker = std::thread([this] { Run(); });
  }
  ~Impl() { curl_multi_cleanup(multi); }

  void Run();
  void Start(std::unique_ptr<Pending> pending, std::map<CURL*, std::unique_ptr<Pending>>& active);
  static void Deliver(Pending& pending, HttpResponse response);

  const std::optional<std::string> caFile;
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::vector<std::unique_ptr<Pending>> queue;  // guarded by mutex
  bool stopping = false;                        // guarded by mutex
  // Lets Shutdown be called more than once, as an explicit call followed by the destructor does.
  std::once_flag joined;
  std::thread worker;
};

void HttpClient::Impl::Run() {
  std::map<CURL*, std::unique_ptr<Pending>> active;
  // Takes the transfer out of libcurl and out of the map before the callback runs. The local
  // pointer keeps it alive until the callback has returned.
  const auto end = [&](std::map<CURL*, std::unique_ptr<Pending>>::iterator it, HttpResponse response) {
    curl_multi_remove_handle(multi, it->first);
    auto pending = std::move(it->second);
    active.erase(it);
    Deliver(*pending, std::move(response));
  };
  for (;;) {
    std::vector<std::unique_ptr<Pending>> fresh;
    bool quit = false;
    {
      const std::lock_guard lock(mutex);
      // The queue and the flag are read under one lock, and Send checks the flag under the same
      // lock. Once quit is true, this batch holds the last requests that were queued.
      fresh.swap(queue);
      quit = stopping;
    }
    for (auto& pending : fresh) {
      if (quit) {
        Deliver(*pending, HttpResponse::Failure(HttpError::Cancelled, "cancelled: the client shut down"));
      } else {
        Start(std::move(pending), active);
      }
    }
    if (quit) break;

    for (auto it = active.begin(); it != active.end();) {
      // Taken before end erases the current entry, which invalidates its iterator.
      auto next = std::next(it);
      if (it->second->transfer.CancelRequested()) end(it, HttpResponse::Failure(HttpError::Cancelled, "cancelled"));
      it = next;
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto it = active.find(message->easy_handle);
      if (it == active.end()) continue;
      // Copied out first, because the message is no longer valid once end removes the handle.
      const CURLcode code = message->data.result;
      end(it, it->second->transfer.Finish(code));
    }
    // A wakeup sent before this call still makes it return at once, so a request queued since the
    // swap does not wait out the idle time.
    curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
  }
  while (!active.empty()) end(active.begin(), HttpResponse::Failure(HttpError::Cancelled, "cancelled: the client shut down"));
}

void HttpClient::Impl::Start(std::unique_ptr<Pending> pending, std::map<CURL*, std::unique_ptr<Pending>>& active) {
  // A request cancelled while it was queued ends here without touching the network.
  if (pending->transfer.CancelRequested()) {
    Deliver(*pending, HttpResponse::Failure(HttpError::Cancelled, "cancelled"));
    return;
  }
  if (auto refusal = pending->transfer.Prepare()) {
    Deliver(*pending, std::move(*refusal));
    return;
  }
  CURL* handle = pending->transfer.Handle();
  if (curl_multi_add_handle(multi, handle) != CURLM_OK) {
    Deliver(*pending, HttpResponse::Failure(HttpError::Other, "libcurl could not start the transfer"));
    return;
  }
  // Keyed by the easy handle, which is what libcurl's completion messages carry.
  active.emplace(handle, std::move(pending));
}

void HttpClient::Impl::Deliver(Pending& pending, HttpResponse response) {
  const std::string what =
      "HTTP " + std::string(HttpMethodName(pending.transfer.Request().method)) + " " + pending.logUrl;
  if (response.Answered()) {
    engine::Log::Info(what + ": status " + std::to_string(response.status) + ", " +
                      std::to_string(response.body.size()) + " bytes");
  } else if (response.error == HttpError::Cancelled) {
    engine::Log::Info(what + ": " + response.errorMessage);
  } else {
    engine::Log::Warning(what + " failed (" + std::string(HttpErrorName(response.error)) + "): " + response.errorMessage);
  }
  // On the worker an escaping exception would end the process, so whatever the callback throws is
  // logged and the other transfers go on.
  try {
    pending.callback(std::move(response));
  } catch (...) {
    engine::Log::CurrentException();
  }
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() { Shutdown(); }

void HttpClient::Send(HttpRequest request, Callback onWorker, std::stop_token token) {
  auto pending = std::make_unique<Impl::Pending>(std::move(request), impl_->caFile, std::move(onWorker));
  // If the stop was requested already, the callback runs right here and Start later finds the
  // mark. It must be in place before queueing, after which the worker owns the request. The
  // transfer's address holds because only the unique_ptr moves, not the Pending it points to.
  if (token.stop_possible()) pending->onStop.emplace(token, WakeOnStop{&pending->transfer, impl_->multi});
  {
    const std::lock_guard lock(impl_->mutex);
    if (!impl_->stopping) impl_->queue.push_back(std::move(pending));
  }
  // Still set only if the client is stopping and the request was not queued. The callback then
  // runs on the caller's thread, outside the lock.
  if (pending) {
    Impl::Deliver(*pending, HttpResponse::Failure(HttpError::Cancelled, "cancelled: the client shut down"));
    return;
  }
  curl_multi_wakeup(impl_->multi);
}

// The callback is the one way a request ends, so the task also completes with a response after a
// refusal, a failure or a cancellation.
engine::Task<HttpResponse> HttpClient::SendAsync(HttpRequest request, std::stop_token token) {
  engine::CompletionSource<HttpResponse> source;
  auto task = source.Task();
  Send(
      std::move(request), [source](HttpResponse response) mutable { source.SetResult(std::move(response)); },
      std::move(token));
  return task;
}

void HttpClient::Shutdown() {
  // A second caller waits here until the first has joined the worker. Must not be called from a
  // callback on the worker, which would be joining itself.
  std::call_once(impl_->joined, [this] {
    {
      const std::lock_guard lock(impl_->mutex);
      impl_->stopping = true;
    }
    curl_multi_wakeup(impl_->multi);
    impl_->worker.join();
  });
}

}  // namespace platform
