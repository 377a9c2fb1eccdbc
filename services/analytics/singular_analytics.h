#pragma once

#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/task.h"
#include "foundation/i_analytics_system.h"
#include "foundation/i_logger.h"
#include "platform/analytics/attribution_sdk.h"
#include "services/analytics/firebase_analytics.h"

namespace KorvixGames::SingularAnalytics {

// The second analytics backend: events, screens, store purchases and ad revenue to the
// attribution service, which knows the player by the analytics backend's user id. The SDK starts
// once that id is known, or after 30 s of frame time without it (offline); a later id still
// reaches it. Calls made before the start are handed to the SDK at once, which holds them.
// Main thread only. (Named as its namespace; code outside writes it qualified.)
class SingularAnalytics : public IAnalyticsSystem {
 public:
  static constexpr double kUserIdWaitSeconds = 30;
  static constexpr const char* kHostName = "SingularAnalyticsHost";

  // The one start-up uses: follows `firebaseAnalytics`'s user id.
  SingularAnalytics(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IAttributionSdk> sdk,
                    std::shared_ptr<Firebase::Analytics::Wrappers::FirebaseAnalytics> firebaseAnalytics);
  // Creates the host object (needs a running engine).
  SingularAnalytics(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IAttributionSdk> sdk);
  // Keeps `host` across scene loads; the SDK's component goes on it.
  SingularAnalytics(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IAttributionSdk> sdk,
                    engine::GameObject* host);
  ~SingularAnalytics() override;
  SingularAnalytics(const SingularAnalytics&) = delete;
  SingularAnalytics& operator=(const SingularAnalytics&) = delete;

  const std::string& UserId() const { return userId_; }
  engine::GameObject* Host() const { return host_.Get(); }

  // Starts the wait for the user id and returns at once.
  void Initialize() override;
  void SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters) override;
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetScreen(const std::string& screenName) override;
  void LogPurchase(const std::string& purchaseEvent, const Product& product) override;
  void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                       const std::string& unitId, const std::string& placementId) override;
  virtual void SetUserId(const std::string& userId);

 private:
  engine::Task<void> InitializeAsync(std::weak_ptr<void> alive);
  std::string AnalyticsUserId() const;
  void StartSdk();
  void OnUserChanged(const std::string& userId);

  std::string userId_;
  std::shared_ptr<ILogger> logger;
  std::shared_ptr<platform::IAttributionSdk> sdk_;
  engine::Handle<engine::GameObject> host_;
  std::map<std::string, platform::AttributeValue> eventParameters;
  std::shared_ptr<Firebase::Analytics::Wrappers::FirebaseAnalytics> firebaseAnalytics;
  engine::Subscription userIdChanged_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace KorvixGames::SingularAnalytics
