#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/handle.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_sdk.h"
#include "platform/call_log.h"

namespace platform {

// The ad SDK stand-in. Loads end after a delay of frame time in fill, no fill, network error or
// time-out; a show is a full-screen overlay (AdOverlay) that swallows touches, and the game loses
// focus meanwhile, as on a phone. Everything happens on the main thread.
//
// The setting "ads_fault" selects: "no_fill", "network_error", "timeout" (every load),
// "display_failed" (every show), "reward_after_hidden" (a rewarded ad reports its reward after
// it is hidden), "keep_focus" (the game keeps focus during a show), "consent_not_required".
// Tests change `script` directly. The key (setting "ad_sdk_key") is never logged or recorded.
class LocalAdSdk final : public IAdSdk {
 public:
  enum class LoadOutcome { Fill, NoFill, NetworkError, Timeout };

  struct Script {
    LoadOutcome loadOutcome = LoadOutcome::Fill;
    // Outcomes taken, in order, before loadOutcome applies.
    std::deque<LoadOutcome> nextLoads;
    double loadSeconds = 1.0;
    double timeoutSeconds = 10.0;
    bool displayFails = false;
    bool rewardBeforeHidden = true;
    bool losesFocus = true;
    bool consentApplies = true;
    double countdownSeconds = 5.0;
    std::string networkName = "LocalAdNetwork";
    double revenue = 0.0125;
  };

  static constexpr std::size_t kSdkKeyLength = 86;
  static constexpr int kNoFillCode = 204;
  static constexpr int kNetworkErrorCode = -1009;
  static constexpr int kTimeoutCode = -1001;
  static constexpr int kDisplayFailedCode = -23;
  static constexpr int kNotReadyCode = -24;

  // `developmentBuild`: without a valid key, a development build starts with a warning and a
  // production build never starts.
  explicit LocalAdSdk(bool developmentBuild);
  ~LocalAdSdk() override;

  // The setting "ad_sdk_key", when there is one.
  static std::optional<std::string> SdkKeyFromSettings();
  // The SDK's key shape: 86 letters, digits, '-' or '_'.
  static bool IsValidSdkKey(const std::string& key);

  void SetCreativeDebuggerEnabled(bool enabled) override;
  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  engine::Event<const AdSdkConfiguration&>& Started() override { return started_; }
  void SetHasUserConsent(bool consent) override;
  void SetDoNotSell(bool doNotSell) override;
  void SetIsAgeRestrictedUser(bool restricted) override;
  bool IsReady(AdKind kind, const std::string& adUnitId) const override;
  void Load(AdKind kind, const std::string& adUnitId) override;
  void Show(AdKind kind, const std::string& adUnitId, const std::string& placement) override;
  AdSdkEvents& Events(AdKind kind) override { return kind == AdKind::Rewarded ? rewarded_ : interstitial_; }
  engine::RoutineHost& Host() override { return host_; }

  // The overlay of the show under way (empty when none).
  engine::Handle<AdOverlay> Overlay() const { return overlay_; }
  bool HasUserConsent() const { return hasUserConsent_; }
  const CallLog& Calls() const { return calls_; }

  Script script;

 private:
  struct Unit {
    bool ready = false;
    bool loading = false;
  };
  Unit& UnitOf(AdKind kind, const std::string& adUnitId);
  void FinishLoad(AdKind kind, const std::string& adUnitId, LoadOutcome outcome);
  void Close(AdKind kind, const AdSdkInfo& info, bool countdownDone);

  const bool developmentBuild_;
  CallLog calls_;
  engine::RoutineHost host_;
  engine::Event<const AdSdkConfiguration&> started_;
  AdSdkEvents interstitial_;
  AdSdkEvents rewarded_;
  std::map<std::string, Unit, std::less<>> interstitialUnits_;
  std::map<std::string, Unit, std::less<>> rewardedUnits_;
  std::string key_;
  bool initializeAsked_ = false;
  bool hasUserConsent_ = false;
  bool doNotSell_ = false;
  engine::Handle<AdOverlay> overlay_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
