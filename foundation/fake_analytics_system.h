#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/i_analytics_system.h"

namespace plumtest {

// Test double: a backend that writes every call into a journal (shared between backends, so a
// test sees the order across them) and can be told to throw.
class FakeAnalyticsSystem final : public KorvixGames::IAnalyticsSystem {
 public:
  struct Call {
    std::string backend;
    std::string operation;  // "Initialize", "SendEvent", ...
    std::string name;       // event, property, screen or purchase event
    std::vector<KorvixGames::AnalyticsParameter> parameters;
    std::string value;  // property value, product id, or the ad impression's text fields
  };
  using Journal = std::vector<Call>;

  FakeAnalyticsSystem(std::string name, std::shared_ptr<Journal> journal)
      : name_(std::move(name)), journal_(std::move(journal)) {}

  // Every call throws std::runtime_error(message) after it was recorded.
  void FailWith(std::string message) { failure_ = std::move(message); }

  void Initialize() override { Record({name_, "Initialize", "", {}, ""}); }
  void SendEvent(const std::string& eventName,
                 const std::vector<KorvixGames::AnalyticsParameter>& eventParameters) override {
    Record({name_, "SendEvent", eventName, eventParameters, ""});
  }
  void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override {
    Record({name_, "SetUserProperty", propertyName, {}, propertyValue});
  }
  void SetScreen(const std::string& screenName) override { Record({name_, "SetScreen", screenName, {}, ""}); }
  void LogPurchase(const std::string& purchaseEvent, const KorvixGames::Product& product) override {
    Record({name_, "LogPurchase", purchaseEvent, {}, product.ProductId});
  }
  void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                       const std::string& unitId, const std::string& placementId) override {
    const std::vector<KorvixGames::AnalyticsParameter> parameters = {KorvixGames::AnalyticsParameter("value", value)};
    Record({name_, "LogAdImpression", placementId, parameters, currencyCode + "|" + adNetwork + "|" + unitId});
  }

 private:
  void Record(Call call) {
    journal_->push_back(std::move(call));
    if (!failure_.empty()) throw std::runtime_error(failure_);
  }

  std::string name_;
  std::shared_ptr<Journal> journal_;
  std::string failure_;
};

}  // namespace plumtest
