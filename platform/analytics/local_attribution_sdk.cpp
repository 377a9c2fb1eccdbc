/*
 * Turns attribution calls into JSON lines and lets one state, guarded by a mutex, decide their
 * fate. The public calls build a complete line and pass it to Submit, which holds it before the
 * start, writes it once started and drops it after a refusal. The first Start settles the state
 * for the object's life and, on success, writes the held lines ahead of newer ones. Messages are
 * logged only after the mutex is released.
 */
#include "platform/analytics/local_attribution_sdk.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "platform/analytics/json_line_writer.h"

namespace platform {

namespace {

// The value is only tested for being empty and never becomes part of the text, since the result
// ends up in the log. An empty key gives "the setting attribution_sdk_key is not set".
std::string Problem(const char* setting, const std::string& value, const char* form) {
  return std::string("the setting ") + setting + (value.empty() ? " is not set" : std::string(" is not ") + form);
}

}  // namespace

// The path is worked out once, here, so the persistent data path must be set before construction.
LocalAttributionSdk::LocalAttributionSdk(std::size_t maxFileBytes)
    : sink_(std::make_shared<JsonLinesSink>(engine::Application::PersistentDataPath() / "platform" / kService / "events.jsonl",
                                            maxFileBytes)) {}

// The ranges are compared directly, so the locale has no say in what counts as a letter.
// "short-key" fails on its length of 9, and a 20-character text with spaces fails on its
// characters.
bool LocalAttributionSdk::IsWellFormedKey(const std::string& key) {
  return key.size() == kKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
         });
}

// Upper-case A to F is refused, even at the right length.
bool LocalAttributionSdk::IsWellFormedSecret(const std::string& secret) {
  return secret.size() == kSecretLength &&
         std::all_of(secret.begin(), secret.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Returns whether the SDK is running, not whether this call started it. Once the state is settled,
// later calls return the first outcome whatever their settings, without another warning.
bool LocalAttributionSdk::Start(const AttributionSdkSettings& settings) {
  std::vector<std::string> problems;
  if (!IsWellFormedKey(settings.key)) {
    problems.push_back(Problem(kKeySetting, settings.key, "a well-formed key (20 letters, digits, '_' or '-')"));
  }
  if (!IsWellFormedSecret(settings.secret)) {
    problems.push_back(Problem(kSecretSetting, settings.secret, "a well-formed secret (32 lower-case hexadecimal digits)"));
  }
  std::deque<std::string> held;
  {
    const std::lock_guard lock(mutex_);
    if (state_ != State::NotStarted) return state_ == State::Started;
    if (!problems.empty()) {
      state_ = State::Refused;
      // No later call can start this object, so the held lines would never be written.
      held_.clear();
    } else {
      state_ = State::Started;
      logging_ = settings.logging;
      // Empties the member in one step; the Start line then records how many calls had been
      // waiting.
      held.swap(held_);
      // Under the lock, so calls made meanwhile come after the held ones.
      sink_->Write({{"call", "Start"}, {"held", held.size()}});
      for (auto& line : held) sink_->WriteLine(std::move(line));
    }
  }
  // Past this point the lock is free, so code reached through the log may call back into this
  // object without deadlock. Both problems go into one warning, joined by "; ".
  if (!problems.empty()) {
    std::string warning = "attribution: not started: ";
    for (std::size_t i = 0; i < problems.size(); ++i) warning += (i ? "; " : "") + problems[i];
    engine::Log::Warning(warning);
    return false;
  }
  if (settings.logging) engine::Log::Info("attribution: started");
  return true;
}

bool LocalAttributionSdk::IsStarted() const {
  const std::lock_guard lock(mutex_);
  return state_ == State::Started;
}

// The line is what gets stored; the echo is only for the log and is used just when started with
// logging on.
void LocalAttributionSdk::Submit(std::string line, const std::string& echo) {
  bool logging = false;
  {
    const std::lock_guard lock(mutex_);
    switch (state_) {
      case State::Refused: return;
      case State::NotStarted:
        held_.push_back(std::move(line));
        // Trimmed after adding, so the newest call always stays: the 1001st pushes out the first.
        if (held_.size() > kMaxHeldCalls) held_.pop_front();
        return;
      case State::Started:
        // Written under the lock, so a call cannot slip in among the held lines that Start is
        // writing.
        sink_->WriteLine(std::move(line));
        logging = logging_;
        break;
    }
  }
  if (logging) engine::Log::Info("attribution: " + echo);
}

void LocalAttributionSdk::SetCustomUserId(const std::string& userId) {
  // The echo leaves the id out, so it goes to the sink but not to the log.
  Submit(JsonLineWriter().Text("call", "SetCustomUserId").Text("userId", userId).Take(), "custom user id set");
}

void LocalAttributionSdk::Event(const std::string& name, const std::map<std::string, AttributeValue>& attributes) {
  // Written as text at once: this runs once per event on the caller's thread.
  JsonLineWriter line;
  line.Text("call", "Event").Text("name", name).BeginObject("attributes");
  // The map is walked in key order, so attributes are written sorted by name.
  for (const auto& [key, value] : attributes) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      line.Text(key, *text);
    } else {
      // A value that is not text must be a double; std::get throws for any other alternative.
      line.Number(key, std::get<double>(value));
    }
  }
  Submit(line.EndObject().Take(), "event " + name);
}

// Each purchase line carries "restored" as false, whatever the purchase holds.
void LocalAttributionSdk::InAppPurchase(const AttributionPurchase& purchase) {
  Submit(JsonLineWriter()
             .Text("call", "InAppPurchase")
             .Text("productId", purchase.productId)
             .Text("transactionId", purchase.transactionId)
             .Number("revenue", purchase.revenue)
             .Text("currency", purchase.currency)
             .Bool("restored", false)
             .Take(),
         "purchase of " + purchase.productId);
}

void LocalAttributionSdk::AdRevenue(const AttributionAdRevenue& revenue) {
  Submit(JsonLineWriter()
             .Text("call", "AdRevenue")
             .Text("network", revenue.network)
             .Text("currency", revenue.currency)
             .Number("revenue", revenue.revenue)
             .Text("placementId", revenue.placementId)
             .Text("adUnitId", revenue.adUnitId)
             .Take(),
         "ad revenue from " + revenue.network);
}

// Neither flush looks at the state. Calls still held are not in the sink yet, so flushing before
// the start does not write them.
void LocalAttributionSdk::RequestFlush() { sink_->RequestFlush(); }

void LocalAttributionSdk::Flush() { sink_->Flush(); }

}  // namespace platform
