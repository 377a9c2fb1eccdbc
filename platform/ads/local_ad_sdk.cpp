/*
 * Simulates an ad SDK: requests start routines on host_, and their results come back as events on
 * a later frame. Load marks a unit as loading, and FinishLoad turns the outcome into a ready flag
 * and an event. Show spends a ready unit and opens the overlay, whose close callback leads to
 * Close and the final events. SetSdkKey has to come before InitializeSdk, which checks the key
 * once.
 */
#include "platform/ads/local_ad_sdk.h"

#include <algorithm>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "engine/task.h"
#include "platform/service_fault.h"

namespace platform {

namespace {

const char* KindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }

// The unit, callback and token are taken by value, so the coroutine frame owns them during the
// wait, when the caller's own strings may be gone.
engine::Task<void> After(double seconds, AdKind kind, std::string unit, std::function<void(AdKind, const std::string&)> done,
                         std::stop_token token) {
  // Never within the call that asked: the real SDK answers on a later frame.
  if (seconds > 0)
    co_await engine::Delay(seconds, engine::TimeKind::Unscaled, token);
  else
    co_await engine::NextFrame(token);
  done(kind, unit);
}

void SetFocus(bool focus) {
  if (auto* runtime = engine::Runtime::Current()) runtime->SetFocus(focus);
}

}  // namespace

LocalAdSdk::LocalAdSdk(bool developmentBuild) : developmentBuild_(developmentBuild), calls_("ads") {
  // The fault is read once, here, and changes a single script field. A later change to the setting
  // does not affect this object, while a change to script does.
  const std::string fault = ServiceFault::Get("ads");
  if (fault == "no_fill") script.loadOutcome = LoadOutcome::NoFill;
  else if (fault == "network_error") script.loadOutcome = LoadOutcome::NetworkError;
  else if (fault == "timeout") script.loadOutcome = LoadOutcome::Timeout;
  else if (fault == "display_failed") script.displayFails = true;
  else if (fault == "reward_after_hidden") script.rewardBeforeHidden = false;
  else if (fault == "keep_focus") script.losesFocus = false;
  else if (fault == "consent_not_required") script.consentApplies = false;
  else if (!fault.empty()) engine::Log::Warning("[AdSdk] Unknown ads_fault \"" + fault + "\" ignored");
}

// The flag is cleared first. Routine and overlay callbacks hold their own shared copy of it, so
// one that still runs can check it and return without touching this destroyed object.
LocalAdSdk::~LocalAdSdk() {
  *alive_ = false;
  host_.StopAll();
  // The overlay's root is kept across scene loads, so no scene change would remove it.
  if (auto* overlay = overlay_.Get()) engine::Object::Destroy(overlay->gameObject());
}

std::optional<std::string> LocalAdSdk::SdkKeyFromSettings() { return engine::Settings::Get("ad_sdk_key"); }

bool LocalAdSdk::IsValidSdkKey(const std::string& key) {
  return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
         });
}

void LocalAdSdk::SetCreativeDebuggerEnabled(bool enabled) { calls_.Record("SetCreativeDebuggerEnabled", {{"enabled", enabled}}); }

void LocalAdSdk::SetSdkKey(const std::string& key) {
  key_ = key;
  calls_.Record("SetSdkKey", {{"valid", IsValidSdkKey(key)}});
}

void LocalAdSdk::InitializeSdk() {
  calls_.Record("InitializeSdk");
  if (initializeAsked_) return;
  // Set before the key check, so the first call is the only attempt: a valid key given after a
  // refused start changes nothing.
  initializeAsked_ = true;
  if (!IsValidSdkKey(key_)) {
    if (!developmentBuild_) {
      engine::Log::Error("[AdSdk] The setting ad_sdk_key is missing or malformed: ads stay off");
      return;
    }
    engine::Log::Warning("[AdSdk] The setting ad_sdk_key is missing or malformed: test ads only");
  }
  host_.Start([this, alive = alive_](std::stop_token token) -> engine::Task<void> {
    // The kind and empty unit only satisfy After's signature, and the callback ignores them. Zero
    // seconds means a wait of one frame, so a listener added right after InitializeSdk still hears
    // Started.
    return After(0, AdKind::Interstitial, "", [this, alive](AdKind, const std::string&) {
      if (!*alive) return;
      calls_.Record("Started", {{"consentApplies", script.consentApplies}});
      started_.Invoke(AdSdkConfiguration{script.consentApplies});
    }, token);
  });
}

void LocalAdSdk::SetHasUserConsent(bool consent) {
  hasUserConsent_ = consent;
  calls_.Record("SetHasUserConsent", {{"consent", consent}});
}
void LocalAdSdk::SetDoNotSell(bool doNotSell) {
  doNotSell_ = doNotSell;
  calls_.Record("SetDoNotSell", {{"doNotSell", doNotSell}});
}
void LocalAdSdk::SetIsAgeRestrictedUser(bool restricted) {
  calls_.Record("SetIsAgeRestrictedUser", {{"restricted", restricted}});
}

LocalAdSdk::Unit& LocalAdSdk::UnitOf(AdKind kind, const std::string& adUnitId) {
  auto& units = kind == AdKind::Rewarded ? rewardedUnits_ : interstitialUnits_;
  // The first use of an id inserts an idle unit. References into a std::map survive later
  // insertions, so callers may hold the result while other units are added.
  return units[adUnitId];
}

bool LocalAdSdk::IsReady(AdKind kind, const std::string& adUnitId) const {
  const auto& units = kind == AdKind::Rewarded ? rewardedUnits_ : interstitialUnits_;
  // Uses find because operator[] would insert. A unit that was never loaded is simply not ready.
  const auto found = units.find(adUnitId);
  return found != units.end() && found->second.ready;
}

void LocalAdSdk::Load(AdKind kind, const std::string& adUnitId) {
  calls_.Record("Load", {{"kind", KindName(kind)}, {"unit", adUnitId}});
  Unit& unit = UnitOf(kind, adUnitId);
  // A repeated request raises no event of its own and takes nothing from nextLoads.
  if (unit.ready || unit.loading) return;
  unit.loading = true;
  LoadOutcome outcome = script.loadOutcome;
  if (!script.nextLoads.empty()) {
    // The outcome is fixed when the load is requested, so overlapping loads take the scripted
    // outcomes in the order of the Load calls, whichever ends first.
    outcome = script.nextLoads.front();
    script.nextLoads.pop_front();
  }
  const double seconds = outcome == LoadOutcome::Timeout ? script.timeoutSeconds : script.loadSeconds;
  host_.Start([this, alive = alive_, kind, adUnitId, outcome, seconds](std::stop_token token) -> engine::Task<void> {
    return After(seconds, kind, adUnitId, [this, alive, outcome](AdKind k, const std::string& u) {
      if (*alive) FinishLoad(k, u, outcome);
    }, token);
  });
}

void LocalAdSdk::FinishLoad(AdKind kind, const std::string& adUnitId, LoadOutcome outcome) {
  Unit& unit = UnitOf(kind, adUnitId);
  // Cleared before any event, so a LoadFailed listener can call Load again at once. With the flag
  // still set, that retry would be dropped as already under way.
  unit.loading = false;
  AdSdkEvents& events = Events(kind);
  switch (outcome) {
    case LoadOutcome::Fill:
      // Set before Loaded is raised, so a listener can show the ad from inside the event.
      unit.ready = true;
      calls_.Record("Loaded", {{"kind", KindName(kind)}, {"unit", adUnitId}});
      events.Loaded.Invoke(adUnitId);
      return;
    case LoadOutcome::NoFill:
      calls_.Record("LoadFailed", {{"kind", KindName(kind)}, {"unit", adUnitId}, {"code", kNoFillCode}});
      events.LoadFailed.Invoke(adUnitId, AdSdkError{kNoFillCode, "No fill"});
      return;
    case LoadOutcome::NetworkError:
      calls_.Record("LoadFailed", {{"kind", KindName(kind)}, {"unit", adUnitId}, {"code", kNetworkErrorCode}});
      events.LoadFailed.Invoke(adUnitId, AdSdkError{kNetworkErrorCode, "Network error"});
      return;
    case LoadOutcome::Timeout:
      calls_.Record("LoadFailed", {{"kind", KindName(kind)}, {"unit", adUnitId}, {"code", kTimeoutCode}});
      events.LoadFailed.Invoke(adUnitId, AdSdkError{kTimeoutCode, "Timed out"});
      return;
  }
}

void LocalAdSdk::Show(AdKind kind, const std::string& adUnitId, const std::string& placement) {
  calls_.Record("Show", {{"kind", KindName(kind)}, {"unit", adUnitId}, {"placement", placement}});
  Unit& unit = UnitOf(kind, adUnitId);
  AdSdkInfo info{script.networkName, adUnitId, script.revenue, placement};
  AdSdkEvents& events = Events(kind);
  // One overlay serves both kinds, so a rewarded ad on screen also blocks an interstitial. A
  // refusal here leaves the ready flag alone, and a loaded ad can be shown later.
  if (!unit.ready || overlay_) {
    events.DisplayFailed.Invoke(adUnitId, AdSdkError{kNotReadyCode, overlay_ ? "An ad is on screen" : "Ad not ready"},
                                info);
    return;
  }
  // Spent before the display fault is checked: a failed display uses up the ad too, and the unit
  // needs a new Load.
  unit.ready = false;
  if (script.displayFails) {
    events.DisplayFailed.Invoke(adUnitId, AdSdkError{kDisplayFailedCode, "Display failed"}, info);
    return;
  }
  // Copied so that closing gives focus back exactly when this show took it away, even if the
  // script changes in between.
  const bool losesFocus = script.losesFocus;
  // An ad is personalised only with consent and without do-not-sell; with both set to true it is
  // still limited. The callbacks copy info because they run after Show has returned.
  overlay_ = AdOverlay::Show(
      kind == AdKind::Rewarded, hasUserConsent_ && !doNotSell_, script.countdownSeconds,
      [this, alive = alive_, kind, info] {
        if (!*alive) return;
        calls_.Record("Clicked", {{"kind", KindName(kind)}, {"unit", info.adUnitId}});
        Events(kind).Clicked.Invoke(info.adUnitId, info);
      },
      [this, alive = alive_, kind, info, losesFocus](bool countdownDone) {
        if (!*alive) return;
        if (losesFocus) SetFocus(true);
        Close(kind, info, countdownDone);
      });
  if (losesFocus) SetFocus(false);
  if (kind == AdKind::Rewarded) events.Displayed.Invoke(adUnitId, info);
  events.RevenuePaid.Invoke(adUnitId, info);
}

void LocalAdSdk::Close(AdKind kind, const AdSdkInfo& info, bool countdownDone) {
  // Emptied before the events, so a Hidden listener can show another ad without being told that
  // one is on screen.
  overlay_ = {};
  AdSdkEvents& events = Events(kind);
  // A rewarded ad closed 2 s into a 5 s countdown arrives with countdownDone false and raises
  // Hidden alone.
  const bool rewarded = kind == AdKind::Rewarded && countdownDone;
  calls_.Record("Hidden", {{"kind", KindName(kind)}, {"unit", info.adUnitId}, {"rewarded", rewarded}});
  if (rewarded && script.rewardBeforeHidden) events.ReceivedReward.Invoke(info.adUnitId, info);
  events.Hidden.Invoke(info.adUnitId, info);
  if (rewarded && !script.rewardBeforeHidden) events.ReceivedReward.Invoke(info.adUnitId, info);
}

}  // namespace platform
