/*
 * Runs the consent flow on one shared State reached through Current(). InitializeCMPService asks
 * the platform and starts a timer; whichever answers first fills updateAnswer. WaitInitialResponse
 * starts the coroutine that loads the stored result, awaits that answer and either ends the flow
 * or shows the form, whose dismissal ends it. The flow counts as finished when both completion
 * sources are set, so both calls are needed.
 */
#include "services/consent/cmp.h"

#include <array>
#include <stop_token>
#include <utility>

#include "engine/awaitables.h"
#include "engine/completion_source.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/scheduler.h"
#include "engine/spawn.h"
#include "foundation/build_config.h"

namespace KorvixGames::CMP {

namespace {

using Status = CMP::ConsentFormStatus;

// Serves both directions, saving and loading. A status without a row here would be saved as
// UNANSWERED and so be forgotten by the next launch.
constexpr std::array<std::pair<Status, std::string_view>, 5> kNames{{
    {Status::UNANSWERED, "UNANSWERED"},
    {Status::ERROR, "ERROR"},
    {Status::UNAVAILABLE, "UNAVAILABLE"},
    {Status::HAS_CONSENT, "HAS_CONSENT"},
    {Status::NO_CONSENT, "NO_CONSENT"},
}};

// How the consent-information update ended, as seen on the main thread.
struct UpdateAnswer {
  std::optional<platform::ConsentFormError> error;
  bool timedOut = false;
};

}  // namespace

struct CMP::State {
  engine::CompletionSource<void> initializationFinishedCS;
  engine::CompletionSource<void> consentFlowFinishedWithFormCS;
  // These are initialised from the sources above, so the sources must be declared first.
  engine::Task<void> initializationFinished = initializationFinishedCS.Task();
  engine::Task<void> consentFlowFinishedWithForm = consentFlowFinishedWithFormCS.Task();
  // Set by the first of the platform's answer and the time-out.
  engine::CompletionSource<UpdateAnswer> updateAnswer;
  std::stop_source timeoutStop;

  std::shared_ptr<platform::IConsentPlatform> platform;
  std::optional<bool> legacy;
  Status consentFormResult = Status::UNANSWERED;
  bool updateRequested = false;
  bool waitStarted = false;
  bool updateTimedOut = false;

  ~State() { timeoutStop.request_stop(); }

  bool Legacy() const { return legacy.value_or(BuildConfig::Get().UseLegacyGDPRFlow); }

  // A timed-out update is an error for good: a form its late answer offers is not used.
  bool FormAvailable() const { return platform && !updateTimedOut && platform->IsConsentFormAvailable(); }

  // Text that names no status leads to UNANSWERED, so the form step runs again; the stored text
  // stays until the next save.
  void LoadLastStatus() {
    if (!engine::PlayerPrefs::HasKey(kResultPreference)) {
      consentFormResult = Status::UNANSWERED;
      return;
    }
    const std::string stored = engine::PlayerPrefs::GetString(kResultPreference);
    if (const auto status = StatusFromName(stored)) {
      consentFormResult = *status;
      return;
    }
    engine::Log::Warning(std::string("[CMP] The preference ") + kResultPreference + " holds \"" + stored +
                         "\", which names no result; read as UNANSWERED");
    consentFormResult = Status::UNANSWERED;
  }

  void SaveLastStatus() const {
    engine::PlayerPrefs::SetString(kResultPreference, std::string(StatusName(consentFormResult)));
  }

  // endsFlow is true for the flow's own form and false for the privacy options, which must not
  // complete the flow.
  void OnFormDismissed(const std::optional<platform::ConsentFormError>& error, bool endsFlow) {
    if (error) engine::Log::Warning("[CMP] The form ended with error " + std::to_string(error->code) + ": " + error->message);
    // The platform's verdict decides, not the error: a form that failed still gives HAS_CONSENT if
    // ads may be requested, else NO_CONSENT.
    consentFormResult = platform && platform->CanRequestAds() ? Status::HAS_CONSENT : Status::NO_CONSENT;
    SaveLastStatus();
    if (endsFlow) consentFlowFinishedWithFormCS.SetResult();
  }
};

namespace {

// Returns a reference so that ResetForTests can swap the state. Callers that hand the state to a
// coroutine copy the pointer, which keeps it alive across the swap.
std::shared_ptr<CMP::State>& Current() {
  static std::shared_ptr<CMP::State> state = std::make_shared<CMP::State>();
  return state;
}

// Platform callbacks may come on any thread; their work runs on the main thread, and not at all
// once the flow they belong to is gone.
template <typename Work>
auto OnMainThread(std::weak_ptr<CMP::State> weak, Work work) {
  return [weak = std::move(weak), work = std::move(work)](std::optional<platform::ConsentFormError> error) {
    engine::Scheduler::Main().Post([weak, work, error = std::move(error)] {
      if (auto state = weak.lock()) work(*state, error);
    });
  };
}

engine::Task<void> UpdateTimeout(std::weak_ptr<CMP::State> weak, std::stop_token token) {
  co_await engine::Delay(CMP::kUpdateTimeoutSeconds, engine::TimeKind::Real, token);
  const auto state = weak.lock();
  // SetResult returns false when the platform has answered first; updateTimedOut must then stay
  // false, or the form would be refused.
  if (!state || !state->updateAnswer.SetResult(UpdateAnswer{std::nullopt, true})) co_return;
  state->updateTimedOut = true;
  engine::Log::Warning("[CMP] The consent information update did not answer within 10 s; it counts as an update error");
}

void TryToRequestForm(const std::shared_ptr<CMP::State>& state) {
  if (state->Legacy()) return;
  if (state->FormAvailable()) {
    state->platform->LoadAndShowConsentFormIfRequired(OnMainThread(
        state, [](CMP::State& s, const std::optional<platform::ConsentFormError>& error) { s.OnFormDismissed(error, true); }));
    return;
  }
  // With no form to wait for, the flow ends here. This also replaces the ERROR set by
  // RunInitialResponse: a failed update without a form ends up stored as UNAVAILABLE.
  state->consentFormResult = Status::UNAVAILABLE;
  state->SaveLastStatus();
  state->consentFlowFinishedWithFormCS.SetResult();
}

engine::Task<void> RunInitialResponse(std::shared_ptr<CMP::State> state) {
  // updateAnswer keeps an answer that arrived before this point, so the load can come first
  // without losing it.
  state->LoadLastStatus();
  const UpdateAnswer answer = co_await state->updateAnswer.Task();
  if (answer.error || answer.timedOut) {
    if (answer.error)
      engine::Log::Warning("[CMP] The consent information update failed with error " + std::to_string(answer.error->code) +
                           ": " + answer.error->message);
    state->consentFormResult = Status::ERROR;
    state->SaveLastStatus();
    // The form step is marked as ended, yet the coroutine goes on: ERROR is not among the standing
    // results below, so TryToRequestForm still runs.
    state->consentFlowFinishedWithFormCS.SetResult();
  }
  state->initializationFinishedCS.SetResult();

  // UNAVAILABLE from an earlier launch stops counting once a form exists: it becomes UNANSWERED,
  // passes the test below and leads to the form.
  if (state->consentFormResult == Status::UNAVAILABLE && state->FormAvailable()) {
    state->consentFormResult = Status::UNANSWERED;
    state->SaveLastStatus();
  }
  const Status result = state->consentFormResult;
  // A standing result ends the flow without a form. UNAVAILABLE gets here only if there is still
  // no form.
  if (result == Status::HAS_CONSENT || result == Status::NO_CONSENT || result == Status::UNAVAILABLE) {
    state->SaveLastStatus();
    state->consentFlowFinishedWithFormCS.SetResult();
    co_return;
  }
  TryToRequestForm(state);
}

}  // namespace

void CMP::InitializeCMPService(std::shared_ptr<platform::IConsentPlatform> platform) {
  InitializeCMPService(std::move(platform), BuildConfig::Get().UseLegacyGDPRFlow);
}

void CMP::InitializeCMPService(std::shared_ptr<platform::IConsentPlatform> platform, bool useLegacyGDPRFlow) {
  const auto& state = Current();
  state->legacy = useLegacyGDPRFlow;
  if (useLegacyGDPRFlow) return;
  if (state->updateRequested) {
    engine::Log::Warning("[CMP] The consent service was initialised already; the second call is ignored");
    return;
  }
  // updateRequested is still false here, so a later call that does bring a platform can start the
  // flow.
  if (!platform) {
    engine::Log::Error("[CMP] No consent platform was given; the consent flow cannot finish");
    return;
  }
  state->platform = std::move(platform);
  state->updateRequested = true;
  // The ten seconds count from the request, not from WaitInitialResponse.
  engine::Spawn(UpdateTimeout(state, state->timeoutStop.get_token()), "consent update time-out");
  state->platform->RequestConsentInfoUpdate(
      false, OnMainThread(state, [](CMP::State& s, const std::optional<platform::ConsentFormError>& error) {
        if (s.updateAnswer.SetResult(UpdateAnswer{error, false})) {
          s.timeoutStop.request_stop();
        } else {
          engine::Log::Info("[CMP] The consent information update answered after its time-out; the answer is ignored");
        }
      }));
}

void CMP::WaitInitialResponse() {
  const auto state = Current();
  if (state->Legacy()) return;
  if (state->waitStarted) return;
  state->waitStarted = true;
  engine::Spawn(RunInitialResponse(state), "consent initial response");
}

engine::Task<void> CMP::CMPConsentFlowFinished() {
  const auto& state = Current();
  // Both are needed: after an update error the form source is set before the initialization
  // source.
  return engine::WhenAll(state->initializationFinishedCS.Task(), state->consentFlowFinishedWithFormCS.Task());
}

bool CMP::IsCMPConsentFlowFinished() {
  const auto& state = Current();
  return state->initializationFinished.IsCompleted() && state->consentFlowFinishedWithForm.IsCompleted();
}

bool CMP::IsCMPAvailable() {
  const auto& state = Current();
  return !state->Legacy() && state->FormAvailable();
}

void CMP::TryToForceShowForm() {
  const auto state = Current();
  if (state->Legacy()) return;
  if (state->FormAvailable()) {
    state->platform->ShowPrivacyOptionsForm(OnMainThread(
        state, [](CMP::State& s, const std::optional<platform::ConsentFormError>& error) { s.OnFormDismissed(error, false); }));
    return;
  }
  // This overwrites an earlier answer too, for example HAS_CONSENT. The completion sources stay
  // untouched.
  state->consentFormResult = Status::UNAVAILABLE;
  state->SaveLastStatus();
}

CMP::ConsentFormStatus CMP::ConsentFormResult() { return Current()->consentFormResult; }

bool CMP::UsesLegacyGDPRFlow() { return Current()->Legacy(); }

std::string_view CMP::StatusName(ConsentFormStatus status) {
  for (const auto& [value, name] : kNames)
    if (value == status) return name;
  return "UNANSWERED";
}

std::optional<CMP::ConsentFormStatus> CMP::StatusFromName(std::string_view name) {
  // The match is exact, so "has_consent" gives nullopt.
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}

void CMP::ResetForTests() {
  // Stopped by hand because a waiting RunInitialResponse may still own the old state, whose
  // destructor would then not run on the swap.
  Current()->timeoutStop.request_stop();
  Current() = std::make_shared<State>();
}

}  // namespace KorvixGames::CMP
