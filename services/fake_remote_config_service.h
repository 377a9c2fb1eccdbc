/*
 * Imitates a remote configuration service in memory. A fetch only parks its callback; Answer
 * stages a set of values and End runs the callback, after which Activate turns the staged set into
 * the live one. Reads prefer live values over defaults.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/remote_config_service.h"

namespace KorvixGames::Firebase {

// Test double of the outside service: the test answers the fetch itself, on its own thread, so
// when and how it ends is the test's choice.
class FakeRemoteConfigService final : public platform::IRemoteConfigService {
 public:
  void SetDefaults(std::map<std::string, std::string> values) override { defaults = std::move(values); }
  void Fetch(std::chrono::seconds, std::function<void(platform::RemoteFetchOutcome)> done) override {
    ++fetches;
    pending = std::move(done);
  }
  platform::RemoteFetchStatus LastFetchStatus() const override { return status; }
  std::string LastFailureReason() const override { return failureReason; }
  bool Activate() override {
    // One activation uses up the staged set, so a second call without a new Answer returns false.
    // The live set is replaced whole: a key absent from the new values falls back to its default.
    if (!fetched) return false;
    active = std::move(*fetched);
    fetched.reset();
    ++activations;
    return true;
  }
  std::vector<std::string> GetAllKeys() const override {
    std::map<std::string, int> keys;
    // The map serves as a sorted set, so a key found in both sources is listed once.
    for (const auto& [key, value] : defaults) keys[key];
    for (const auto& [key, value] : active) keys[key];
    std::vector<std::string> all;
    for (const auto& [key, unused] : keys) all.push_back(key);
    return all;
  }
  platform::RemoteValue GetValue(const std::string& key) const override {
    if (const auto it = active.find(key); it != active.end()) return {it->second, platform::RemoteValueSource::Remote};
    if (const auto it = defaults.find(key); it != defaults.end()) return {it->second, platform::RemoteValueSource::Default};
    return {};
  }
  void Shutdown() override { pending = nullptr; }

  // Ends the fetch: values arrived, or it failed, as the real service reports it.
  void Answer(std::map<std::string, std::string> values) {
    // Staged before End runs, so that the callback can already call Activate.
    fetched = std::move(values);
    status = platform::RemoteFetchStatus::Success;
    End({platform::RemoteFetchOutcome::Kind::Completed, ""});
  }
  // Leaves status and failureReason as they are; a test of a failed fetch sets them itself
  // beforehand.
  void End(platform::RemoteFetchOutcome outcome) {
    // Cleared before the call, so that a callback which fetches again does not lose its new
    // pending callback.
    auto done = std::exchange(pending, nullptr);
    if (done) done(outcome);
  }

  std::map<std::string, std::string> defaults, active;
  std::optional<std::map<std::string, std::string>> fetched;
  platform::RemoteFetchStatus status = platform::RemoteFetchStatus::Pending;
  std::string failureReason;
  std::function<void(platform::RemoteFetchOutcome)> pending;
  int fetches = 0;
  int activations = 0;
};

}  // namespace KorvixGames::Firebase
