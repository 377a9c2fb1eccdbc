#pragma once

#include <string>

#include "engine/event.h"
#include "engine/routine_host.h"

namespace platform {

// A shown ad as the ad SDK describes it: network, unit, revenue in US dollars, placement.
struct AdSdkInfo {
  std::string networkName;
  std::string adUnitId;
  double revenue = 0;
  std::string placement;
};

struct AdSdkError {
  int code = 0;
  std::string message;
};

// What the SDK reports when it has started: whether consent rules apply to this user.
struct AdSdkConfiguration {
  bool consentApplies = true;
};

// The events of one kind of ad; each carries the ad unit id. Interstitials raise no Displayed,
// Clicked or ReceivedReward.
struct AdSdkEvents {
  engine::Event<const std::string&> Loaded;
  engine::Event<const std::string&, const AdSdkError&> LoadFailed;
  engine::Event<const std::string&, const AdSdkInfo&> Displayed;
  engine::Event<const std::string&, const AdSdkError&, const AdSdkInfo&> DisplayFailed;
  engine::Event<const std::string&, const AdSdkInfo&> Clicked;
  engine::Event<const std::string&, const AdSdkInfo&> ReceivedReward;
  engine::Event<const std::string&, const AdSdkInfo&> Hidden;
  engine::Event<const std::string&, const AdSdkInfo&> RevenuePaid;
};

enum class AdKind { Interstitial, Rewarded };

// The ad-mediation SDK as the game uses it. Calls and events on the main thread. Unit ids name
// the ads; an unknown id is a unit of its own.
class IAdSdk {
 public:
  virtual ~IAdSdk() = default;

  virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  // Started is raised later, once.
  virtual void InitializeSdk() = 0;
  virtual engine::Event<const AdSdkConfiguration&>& Started() = 0;

  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  virtual void SetIsAgeRestrictedUser(bool restricted) = 0;

  // Polled every frame by buttons: never allocates.
  virtual bool IsReady(AdKind kind, const std::string& adUnitId) const = 0;
  virtual void Load(AdKind kind, const std::string& adUnitId) = 0;
  virtual void Show(AdKind kind, const std::string& adUnitId, const std::string& placement) = 0;
  virtual AdSdkEvents& Events(AdKind kind) = 0;

  // Routines the game runs on the SDK's behalf (timed retries); stopped with the SDK.
  virtual engine::RoutineHost& Host() = 0;
};

}  // namespace platform
