#pragma once

#include <map>
#include <string>
#include <variant>

namespace platform {

using AttributeValue = std::variant<std::string, double>;

struct AttributionSdkSettings {
  std::string key;
  std::string secret;
  bool logging = true;  // echo every call to the log (never the key or the secret)
};

// A store purchase as the attribution service needs it; the store's receipt stays out.
struct AttributionPurchase {
  std::string productId;
  std::string transactionId;
  double revenue = 0;
  std::string currency;
};

struct AttributionAdRevenue {
  std::string network;
  std::string currency;
  double revenue = 0;
  std::string placementId;
  std::string adUnitId;
};

// The outside attribution service's SDK. Calls made before Start are held by the SDK and go out
// once it has started. Any thread.
class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;

  // False when it cannot start (credentials that are not well formed); a second Start changes
  // nothing and tells whether the first one started it.
  virtual bool Start(const AttributionSdkSettings& settings) = 0;
  virtual bool IsStarted() const = 0;

  virtual void SetCustomUserId(const std::string& userId) = 0;
  virtual void Event(const std::string& name, const std::map<std::string, AttributeValue>& attributes) = 0;
  virtual void InAppPurchase(const AttributionPurchase& purchase) = 0;
  virtual void AdRevenue(const AttributionAdRevenue& revenue) = 0;

  // What the SDK's scene component does each frame (without waiting) and on focus loss and quit.
  virtual void RequestFlush() = 0;
  virtual void Flush() = 0;
};

}  // namespace platform
