#include "platform/local_remote_config_service.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/service_fault.h"
#include "platform/state_file.h"

namespace platform {

namespace {

constexpr const char* kService = "remote_config";

}  // namespace

LocalRemoteConfigService::LocalRemoteConfigService(std::string url, Get get)
    : url_(std::move(url)), get_(std::move(get)), calls_(kService), activatedFile_(calls_.Folder() / "activated.json") {
  LoadActivated();
}

LocalRemoteConfigService::~LocalRemoteConfigService() { Shutdown(); }

void LocalRemoteConfigService::LoadActivated() {
  const auto bytes = StateFile(activatedFile_).Read();
  if (!bytes) return;
  // Read as a fetched body is, so a file written by hand may hold a record as an object rather
  // than as its text in a string.
  std::string error;
  if (auto values = ParseBody(*bytes, error)) {
    active_ = std::move(*values);
  } else {
    // Kept for a person to look at; the service starts from its defaults.
    StateFile(activatedFile_).MoveAside(error);
  }
}

void LocalRemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
  calls_.Record("SetDefaults", {{"keys", defaults.size()}});
  const std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

void LocalRemoteConfigService::Fetch(std::chrono::seconds cacheAge, std::function<void(RemoteFetchOutcome)> done) {
  calls_.Record("Fetch", {{"cache_age_s", cacheAge.count()}});
  const std::lock_guard lock(mutex_);
  workers_.emplace_back([this, done = std::move(done)](std::stop_token token) { RunFetch(token, done); });
}

void LocalRemoteConfigService::Finish(RemoteFetchStatus status, std::string reason) {
  const std::lock_guard lock(mutex_);
  status_ = status;
  failureReason_ = std::move(reason);
}

std::optional<std::map<std::string, std::string>> LocalRemoteConfigService::ParseBody(const std::string& body,
                                                                                        std::string& error) {
  if (body.size() > kMaxBodyBytes) {
    error = "the body is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    return std::nullopt;
  }
  nlohmann::json parsed;
  try {
    // The parser refuses text that is not UTF-8.
    parsed = nlohmann::json::parse(body);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("the body is not JSON: ") + e.what();
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    error = "the body is not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : parsed.items()) {
    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return values;
}

void LocalRemoteConfigService::RunFetch(std::stop_token token, const std::function<void(RemoteFetchOutcome)>& done) {
  const std::string fault = ServiceFault::Get(kService);
  auto fail = [&](const std::string& reason) {
    Finish(RemoteFetchStatus::Failure, reason);
    done({RemoteFetchOutcome::Kind::Faulted, reason});
  };
  if (fault == "silent") return;  // the worker ends; the caller's time-out decides
  if (fault == "cancel" || token.stop_requested()) {
    Finish(RemoteFetchStatus::Failure, "cancelled");
    if (!token.stop_requested()) done({RemoteFetchOutcome::Kind::Canceled, ""});
    return;
  }
  if (fault == "network") return fail("network down");
  if (url_.empty()) return fail("no remote_config_url is set");

  HttpResult result;
  if (fault == "server_error") {
    result.status = 500;
  } else if (fault == "bad_body") {
    result = {200, "not json", ""};
  } else {
    result = get_(url_, token);
  }
  // Shutting down: nobody is waiting for the answer any more.
  if (token.stop_requested()) return;
  if (!result.error.empty()) return fail(result.error);
  if (result.status != 200) return fail("the server answered " + std::to_string(result.status));
  std::string error;
  auto values = ParseBody(result.body, error);
  if (!values) return fail(error);
  {
    const std::lock_guard lock(mutex_);
    fetched_ = std::move(values);
    status_ = RemoteFetchStatus::Success;
    failureReason_.clear();
  }
  done({RemoteFetchOutcome::Kind::Completed, ""});
}

RemoteFetchStatus LocalRemoteConfigService::LastFetchStatus() const {
  const std::lock_guard lock(mutex_);
  return status_;
}

std::string LocalRemoteConfigService::LastFailureReason() const {
  const std::lock_guard lock(mutex_);
  return failureReason_;
}

bool LocalRemoteConfigService::Activate() {
  std::string bytes;
  {
    const std::lock_guard lock(mutex_);
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    fetched_.reset();
    bytes = nlohmann::json(active_).dump();
  }
  calls_.Record("Activate");
  // A failed write keeps the values for this run; the next run serves the older set.
  StateFile(activatedFile_).Write(bytes);
  return true;
}

std::vector<std::string> LocalRemoteConfigService::GetAllKeys() const {
  const std::lock_guard lock(mutex_);
  std::set<std::string> keys;
  for (const auto& [key, value] : defaults_) keys.insert(key);
  for (const auto& [key, value] : active_) keys.insert(key);
  return {keys.begin(), keys.end()};
}

RemoteValue LocalRemoteConfigService::GetValue(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  if (const auto it = active_.find(key); it != active_.end()) return {it->second, RemoteValueSource::Remote};
  if (const auto it = defaults_.find(key); it != defaults_.end()) return {it->second, RemoteValueSource::Default};
  return {"", RemoteValueSource::None};
}

void LocalRemoteConfigService::Shutdown() {
  std::vector<std::jthread> workers;
  {
    const std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.request_stop();
  workers.clear();  // joins
}

}  // namespace platform
