#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/analytics/attribution_sdk.h"
#include "platform/analytics/json_lines_sink.h"

namespace platform {

// The attribution SDK's stand-in. Once started, every call is a JSON line of <persistent data>/
// platform/attribution/events.jsonl (buffered: see JsonLinesSink). It starts only with a key of
// 20 letters, digits, '_' or '-' and a secret of 32 lower-case hexadecimal digits, as the game's
// settings "attribution_sdk_key" and "attribution_sdk_secret" must hold; otherwise one warning
// names the setting and the SDK stays off for the run, dropping what it held. Neither value is
// ever logged or written.
class LocalAttributionSdk final : public IAttributionSdk {
 public:
  static constexpr const char* kService = "attribution";
  static constexpr const char* kKeySetting = "attribution_sdk_key";
  static constexpr const char* kSecretSetting = "attribution_sdk_secret";
  static constexpr std::size_t kKeyLength = 20;
  static constexpr std::size_t kSecretLength = 32;
  // Calls held before Start; the oldest go first.
  static constexpr std::size_t kMaxHeldCalls = 1000;

  explicit LocalAttributionSdk(std::size_t maxFileBytes = JsonLinesSink::kDefaultMaxFileBytes);

  static bool IsWellFormedKey(const std::string& key);
  static bool IsWellFormedSecret(const std::string& secret);

  bool Start(const AttributionSdkSettings& settings) override;
  bool IsStarted() const override;
  void SetCustomUserId(const std::string& userId) override;
  void Event(const std::string& name, const std::map<std::string, AttributeValue>& attributes) override;
  void InAppPurchase(const AttributionPurchase& purchase) override;
  void AdRevenue(const AttributionAdRevenue& revenue) override;
  void RequestFlush() override;
  void Flush() override;

  const std::shared_ptr<JsonLinesSink>& Sink() const { return sink_; }

 private:
  enum class State { NotStarted, Started, Refused };
  void Submit(std::string line, const std::string& echo);

  std::shared_ptr<JsonLinesSink> sink_;
  mutable std::mutex mutex_;
  State state_ = State::NotStarted;
  bool logging_ = true;
  std::deque<std::string> held_;
};

}  // namespace platform
