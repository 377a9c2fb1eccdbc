#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/call_log.h"
#include "platform/remote_config_service.h"

namespace platform {

// The remote-configuration stand-in. A fetch GETs the setting "remote_config_url"; the body is a
// JSON object of keys, a string member being the text itself and any other its JSON text.
// Activated values are kept atomically in <persistent data>/platform/remote_config/activated.json
// for a later run; that file is read as a body is, so a person may write values there by hand. Faults ("remote_config_fault"): "network" (fails), "silent" (never answers),
// "server_error" (HTTP 500), "bad_body", "cancel".
class LocalRemoteConfigService final : public IRemoteConfigService {
 public:
  struct HttpResult {
    int status = 0;          // 0 when no response arrived
    std::string body;
    std::string error;       // transport failure, empty on a response
  };
  // Runs on the fetch's worker thread; must return promptly once the token is stopped.
  using Get = std::function<HttpResult(const std::string& url, std::stop_token token)>;

  static constexpr std::size_t kMaxBodyBytes = 256 * 1024;

  // An empty URL makes every fetch fail at once.
  LocalRemoteConfigService(std::string url, Get get);
  ~LocalRemoteConfigService() override;

  void SetDefaults(std::map<std::string, std::string> defaults) override;
  void Fetch(std::chrono::seconds cacheAge, std::function<void(RemoteFetchOutcome)> done) override;
  RemoteFetchStatus LastFetchStatus() const override;
  std::string LastFailureReason() const override;
  bool Activate() override;
  std::vector<std::string> GetAllKeys() const override;
  RemoteValue GetValue(const std::string& key) const override;
  void Shutdown() override;

  const CallLog& Calls() const { return calls_; }
  // The body's values, or the reason it cannot be used. Public for tests.
  static std::optional<std::map<std::string, std::string>> ParseBody(const std::string& body, std::string& error);

 private:
  void RunFetch(std::stop_token token, const std::function<void(RemoteFetchOutcome)>& done);
  void Finish(RemoteFetchStatus status, std::string reason);
  void LoadActivated();

  const std::string url_;
  const Get get_;
  CallLog calls_;
  const std::filesystem::path activatedFile_;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::optional<std::map<std::string, std::string>> fetched_;
  RemoteFetchStatus status_ = RemoteFetchStatus::Pending;
  std::string failureReason_;
  std::vector<std::jthread> workers_;
};

}  // namespace platform
