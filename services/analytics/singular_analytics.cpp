/*
 * Passes game events on to the attribution SDK and brings that SDK up on a host object. Initialize
 * spawns a coroutine that goes frame by frame until the analytics backend has a user id or the
 * wait runs out, then hands over the id and adds the SDK's component. Changes of the id come
 * separately, through a subscription taken in the constructor, and end in the same SetUserId.
 * SendEvent and SetScreen share one attribute map, which each clears before filling.
 */
#include "services/analytics/singular_analytics.h"

#include <utility>

#include "engine/awaitables.h"
#include "engine/spawn.h"
#include "engine/time.h"
#include "foundation/build_config.h"
#include "platform/analytics/attribution_sdk_component.h"
#include "services/analytics/game_object_extensions.h"

namespace KorvixGames::SingularAnalytics {

namespace {
constexpr PackageLogTags kTag = PackageLogTags::Analytics;
}

SingularAnalytics::SingularAnalytics(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IAttributionSdk> sdk,
                                     std::shared_ptr<Firebase::Analytics::Wrappers::FirebaseAnalytics> firebaseAnalytics)
    : SingularAnalytics(std::move(logger), std::move(sdk)) {
  this->firebaseAnalytics = std::move(firebaseAnalytics);
  // The parameter hides the member of the same name and has just been moved from, so this-> is
  // needed from here on.
  if (this->firebaseAnalytics) {
    // The callback captures this. The subscription is a member declared after firebaseAnalytics,
    // so it is destroyed before this object's reference to the backend.
    userIdChanged_ = this->firebaseAnalytics->OnUserIdChanged().Add([this](std::string userId) { OnUserChanged(userId); });
  }
}

SingularAnalytics::SingularAnalytics(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IAttributionSdk> sdk)
    : SingularAnalytics(std::move(logger), std::move(sdk), engine::GameObject::Create(kHostName)) {}

SingularAnalytics::SingularAnalytics(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IAttributionSdk> sdk,
                                     engine::GameObject* host)
    : logger(std::move(logger)), sdk_(std::move(sdk)), host_(host) {
  // A null host is accepted here; StartSdk later logs an error and does not start the SDK.
  if (host) engine::Object::DontDestroyOnLoad(host);
}

SingularAnalytics::~SingularAnalytics() = default;

void SingularAnalytics::Initialize() {
  // The coroutine gets only a weak reference to alive_, so it can tell when this object is gone
  // without keeping the token alive itself.
  engine::Spawn(InitializeAsync(std::weak_ptr<void>(alive_)), "SingularAnalytics.Initialize");
}

std::string SingularAnalytics::AnalyticsUserId() const {
  return firebaseAnalytics ? firebaseAnalytics->GetUserId() : "";
}

engine::Task<void> SingularAnalytics::InitializeAsync(std::weak_ptr<void> alive) {
  // Frame time, as the engine counts it: an offline first run starts without a user id.
  double waited = 0;
  // An id that is already known skips the loop, and without an analytics backend the id stays
  // empty for the full wait. The loop ends with the frame that brings the sum to the limit: at
  // 0.25 s a frame, 30 s is reached on the 120th.
  while (AnalyticsUserId().empty() && waited < kUserIdWaitSeconds) {
    auto frame = engine::NextFrame();
    co_await frame;
    // Must come before any member is touched, because the object may have been destroyed during
    // the frame. The weak pointer is a by-value parameter held by the coroutine, so it can still
    // be read then.
    if (alive.expired()) co_return;
    waited += engine::Time::DeltaTime();
  }
  // The id is empty after a wait that ran out. It is set ahead of StartSdk, so the SDK is given it
  // before being started.
  SetUserId(AnalyticsUserId());
  StartSdk();
}

void SingularAnalytics::StartSdk() {
  engine::GameObject* host = host_.Get();
  if (!host) {
    logger->LogError(kTag, "The attribution SDK has no host object; attribution does not start");
    return;
  }
  std::string key;
  std::string secret;
  // The key is stored before the secret is read: if the secret throws, the key stays set and the
  // secret empty. The component is added in either case.
  try {
    const BuildConfig& config = BuildConfig::Get();
    key = config.SingularSdkKey();
    secret = config.SingularSdkSecret();
  } catch (const std::exception& e) {
    // The SDK refuses empty credentials and says which setting is missing.
    logger->LogException(kTag, e);
  }
  // InitializeOnAwake is off because InitializeSdk is called right here, after the credentials and
  // the SDK instance are in place and while the host is still inactive.
  GameObjectExtensions::AddComponentWithInit<platform::AttributionSdkComponent>(
      *host, [&](platform::AttributionSdkComponent& component) {
        component.SdkKey = key;
        component.SdkSecret = secret;
        component.InitializeOnAwake = false;
        component.EnableLogging = false;
        component.MakeInstance(sdk_);
        component.InitializeSdk();
      });
}

void SingularAnalytics::OnUserChanged(const std::string& userId) { SetUserId(userId); }

void SingularAnalytics::SetUserId(const std::string& userId) {
  userId_ = userId;
  sdk_->SetCustomUserId(userId);
}

void SingularAnalytics::SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters) {
  eventParameters.clear();
  // Assignment overwrites, so "level" given as 1 and then as 2 is sent as 2.
  for (const auto& parameter : parameters) eventParameters[parameter.parameterKey] = parameter.parameterValue;
  logger->Log(kTag, "Sending attribution event " + eventType);
  sdk_->Event(eventType, eventParameters);
}

void SingularAnalytics::SetScreen(const std::string& screenName) {
  eventParameters.clear();
  eventParameters["screen_name"] = screenName;
  sdk_->Event("set_screen", eventParameters);
}

// The event name is not used: the purchase goes through the SDK's own purchase call instead of
// Event.
void SingularAnalytics::LogPurchase(const std::string&, const Product& product) {
  logger->Log(kTag, "Sending attribution purchase " + product.ProductId);
  // The store's receipt proves the purchase to the store; the attribution service gets none.
  sdk_->InAppPurchase({product.ProductId, product.TransactionId, product.LocalizedPrice, product.IsoCurrencyCode});
}

void SingularAnalytics::LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                                        const std::string& unitId, const std::string& placementId) {
  logger->Log(kTag, "Sending attribution ad revenue from " + adNetwork);
  // The order differs from the parameters, with the network first and the placement ahead of the
  // unit. Most fields are strings, so a swap would still compile.
  sdk_->AdRevenue({adNetwork, currencyCode, value, placementId, unitId});
}

}  // namespace KorvixGames::SingularAnalytics
