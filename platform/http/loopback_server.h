#pragma once

// For tests only (header-only, so it stays out of the library): an HTTP or HTTPS server on
// 127.0.0.1 at an ephemeral port, with a gate that holds handlers until the test lets them go.

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <httplib.h>

#include "platform/http/test_certificate.h"

namespace platform {

class LoopbackServer {
 public:
  enum class Scheme { Http, Https };

  explicit LoopbackServer(Scheme scheme, const std::string& altName = "IP:127.0.0.1") : scheme_(scheme) {
    char folder[] = "/tmp/plum_http_test_XXXXXX";
    if (!::mkdtemp(folder)) throw std::runtime_error("LoopbackServer: no temporary folder");
    folder_ = folder;
    if (scheme == Scheme::Https) {
      certificate_ = std::make_unique<TestCertificate>(altName, folder_ / "server.pem");
      server_ = std::make_unique<httplib::SSLServer>(certificate_->Certificate(), certificate_->Key());
    } else {
      server_ = std::make_unique<httplib::Server>();
    }
    server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      const std::lock_guard lock(mutex_);
      ++requests_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }
  ~LoopbackServer() {
    Release();
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
    server_.reset();
    certificate_.reset();
    std::filesystem::remove_all(folder_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Routes are added before Start.
  httplib::Server& Routes() { return *server_; }
  void Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
    // Bound means listening: a client may connect before the accept loop runs.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is lost on a server that has not begun listening yet.
    for (int i = 0; i < 60000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server_->is_running()) throw std::runtime_error("LoopbackServer: did not start");
  }

  std::string Origin() const {
    return std::string(scheme_ == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
  }
  std::string Url(const std::string& path) const { return Origin() + path; }
  // The certificate as a CA file (HTTPS only).
  std::string CaFile() const { return certificate_->PemFile().string(); }
  // Requests that reached HTTP (not those that failed in the TLS handshake).
  int Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
  }

  // In a handler: holds it until Release.
  void Hold() {
    std::unique_lock lock(mutex_);
    ++held_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
  }
  // In the test: until `count` handlers are held (a bounded wait, so a fault fails, not hangs).
  bool WaitUntilHeld(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return held_ >= count; });
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  Scheme scheme_;
  std::filesystem::path folder_;
  std::unique_ptr<TestCertificate> certificate_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int requests_ = 0;
  int held_ = 0;
  bool released_ = false;
};

}  // namespace platform
