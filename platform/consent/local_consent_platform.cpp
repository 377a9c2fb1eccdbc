/*
 * Plays the consent platform locally: it answers updates according to a configured fault, shows
 * the forms and keeps the player's answer in a file. An update sets what is known about the form,
 * and the form operations then read that to decide between an error, an immediate dismissal and an
 * overlay. A choice in the overlay is saved before the caller hears of the dismissal. All of this
 * state lives in Shared, which workers, posted work and the platform hold together, with a mutex
 * for the flags and the main thread for the overlay handle.
 */
#include "platform/consent/local_consent_platform.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/handle.h"
#include "engine/scheduler.h"
#include "platform/consent/consent_form_overlay.h"
#include "platform/service_fault.h"
#include "platform/state_file.h"

namespace platform {

namespace {

constexpr const char* kService = "consent";

const char* ChoiceName(ConsentFormOverlay::Choice choice) {
  switch (choice) {
    case ConsentFormOverlay::Choice::Consent: return "consent";
    case ConsentFormOverlay::Choice::DoNotConsent: return "do_not_consent";
    case ConsentFormOverlay::Choice::Close: return "close";
  }
  return "";
}

}  // namespace

// Held by shared_ptr because a worker or work posted to the main thread may still need it after
// the call that started it has returned.
struct LocalConsentPlatform::Shared {
  CallLog calls{kService};
  // Built from the folder of calls, so calls has to stay declared before it.
  const std::filesystem::path stateFile = calls.Folder() / "state.json";

  mutable std::mutex mutex;
  // The _any variant is needed for the wait that also ends on a stop token.
  std::condition_variable_any releasedChanged;
  bool released = false;
  // Kept between runs.
  bool answered = false;
  bool adsAllowed = false;
  // What the last update that succeeded said.
  bool formAvailable = false;
  bool consentRequired = false;
  bool consentNotRequired = false;
  // Main thread only.
  engine::Handle<ConsentFormOverlay> shown;

  Shared() { Load(); }

  // Runs from the constructor, before another thread can see this object, so it takes no lock.
  // With no file both flags stay false.
  void Load() {
    const auto bytes = StateFile(stateFile).Read();
    if (!bytes) return;
    try {
      const auto stored = nlohmann::json::parse(*bytes);
      answered = stored.at("answered").get<bool>();
      adsAllowed = stored.at("ads_allowed").get<bool>();
    } catch (const nlohmann::json::exception&) {
      // Both are reset because the first may be set before the second fails: {"answered": true}
      // without ads_allowed throws after answered was stored. A wrong type, such as "yes" for a
      // bool, ends here too.
      answered = adsAllowed = false;
      // Kept for a person to look at; the platform starts as on a new device.
      StateFile(stateFile).MoveAside("the consent platform's state");
    }
  }

  // Under the lock.
  std::string StateText() const { return nlohmann::json{{"answered", answered}, {"ads_allowed", adsAllowed}}.dump(); }

  // Turns a fault into the flags and the answer. For "not_required" the form is available,
  // consentRequired is false and consentNotRequired is true; for "update_error" all three are
  // false and done gets kErrorNetwork.
  void AnswerUpdate(const std::string& fault, const Answer& done) {
    std::optional<ConsentFormError> error;
    bool available = false;
    {
      const std::lock_guard lock(mutex);
      formAvailable = fault != "update_error" && fault != "form_unavailable";
      consentNotRequired = fault == "not_required";
      // A stored answer also makes the form unnecessary, which is why a later run does not ask
      // again.
      consentRequired = formAvailable && !consentNotRequired && !answered;
      available = formAvailable;
    }
    if (fault == "update_error") error = ConsentFormError{kErrorNetwork, "the consent information could not be updated: network error"};
    calls.Record("UpdateAnswered", {{"error", error ? nlohmann::json(error->message) : nlohmann::json()},
                                    {"form_available", available}});
    // Called after the lock is released, since the callback may ask CanRequestAds or
    // IsConsentFormAvailable, and both lock the same mutex.
    done(error);
  }

  void Apply(ConsentFormOverlay::Kind kind, ConsentFormOverlay::Choice choice) {
    calls.Record("FormDismissed", {{"form", kind == ConsentFormOverlay::Kind::ConsentForm ? "consent" : "privacy_options"},
                                   {"choice", ChoiceName(choice)}});
    // Close leaves the flags and the file as they were.
    if (choice == ConsentFormOverlay::Choice::Close) return;
    std::string text;
    {
      const std::lock_guard lock(mutex);
      answered = true;
      adsAllowed = choice == ConsentFormOverlay::Choice::Consent;
      consentRequired = false;
      // The text is taken under the lock and written after it, so other threads do not wait for
      // the disk.
      text = StateText();
    }
    // A failed write keeps the answer for this run; the next run asks again.
    StateFile(stateFile).Write(text);
  }

  static void Show(const std::shared_ptr<Shared>& self, ConsentFormOverlay::Kind kind, Answer dismissed) {
    bool consented = false;
    {
      const std::lock_guard lock(self->mutex);
      consented = self->answered && self->adsAllowed;
    }
    // The overlay can outlive the platform. A choice made then is neither recorded nor saved, but
    // the caller still hears that the form is gone.
    std::weak_ptr<Shared> weak = self;
    self->shown = ConsentFormOverlay::Show(kind, consented, [weak, kind, dismissed = std::move(dismissed)](auto choice) {
      // Applied before dismissed runs, so a caller that asks CanRequestAds from its callback sees
      // the new answer.
      if (auto shared = weak.lock()) shared->Apply(kind, choice);
      dismissed(std::nullopt);
    });
  }

  // Runs a form operation on the main thread, where the overlays live.
  template <typename F>
  static void OnMain(F&& work) {
    // Work asked for on the main thread runs at once, so dismissed may be called before the form
    // operation returns.
    if (engine::Scheduler::Main().IsMainThread()) {
      work();
    } else {
      engine::Scheduler::Main().Post(std::forward<F>(work));
    }
  }

  // Main thread only, because it reads shown. A missing form is reported before a load fault: with
  // "form_error" set and no update yet, the code is kErrorFormUnavailable, not kErrorFormLoad.
  std::optional<ConsentFormError> FormProblem(const std::string& fault) const {
    {
      const std::lock_guard lock(mutex);
      if (!formAvailable) return ConsentFormError{kErrorFormUnavailable, "no consent form is available"};
    }
    if (fault == "form_error") return ConsentFormError{kErrorFormLoad, "the form could not be loaded"};
    if (shown) return ConsentFormError{kErrorFormShowing, "a form is showing already"};
    return std::nullopt;
  }
};

LocalConsentPlatform::LocalConsentPlatform() : LocalConsentPlatform(Options{}) {}

LocalConsentPlatform::LocalConsentPlatform(Options options) : options_(options), shared_(std::make_shared<Shared>()) {}

LocalConsentPlatform::~LocalConsentPlatform() { Shutdown(); }

void LocalConsentPlatform::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Answer done) {
  // Read once here, so a held update answers with the fault that was set when it was asked for,
  // even if the setting changes before the release.
  const std::string fault = ServiceFault::Get(kService);
  shared_->calls.Record("RequestConsentInfoUpdate", {{"tag_for_under_age_of_consent", tagForUnderAgeOfConsent},
                                                     {"fault", fault}});
  if (fault == "silent") return;
  if (options_.answerThread == AnswerThread::Caller) {
    shared_->AnswerUpdate(fault, done);
    return;
  }
  workers_.emplace_back([shared = shared_, hold = options_.holdUpdates, fault, done = std::move(done)](std::stop_token token) {
    if (hold) {
      std::unique_lock lock(shared->mutex);
      // The wait returns false when a stop was requested while the update was still held; the
      // worker then ends without answering.
      if (!shared->releasedChanged.wait(lock, token, [&] { return shared->released; })) return;
    }
    // Also covers updates that are not held and a stop that comes together with the release.
    if (token.stop_requested()) return;
    shared->AnswerUpdate(fault, done);
  });
}

bool LocalConsentPlatform::IsConsentFormAvailable() const {
  shared_->calls.Record("IsConsentFormAvailable");
  const std::lock_guard lock(shared_->mutex);
  return shared_->formAvailable;
}

void LocalConsentPlatform::LoadAndShowConsentFormIfRequired(Answer dismissed) {
  Shared::OnMain([shared = shared_, dismissed = std::move(dismissed)]() mutable {
    const std::string fault = ServiceFault::Get(kService);
    shared->calls.Record("LoadAndShowConsentFormIfRequired", {{"fault", fault}});
    if (auto problem = shared->FormProblem(fault)) return dismissed(problem);
    bool required = false;
    {
      const std::lock_guard lock(shared->mutex);
      required = shared->consentRequired;
    }
    // Reached when the player has answered already or need not be asked: dismissed without an
    // error and without an overlay.
    if (!required) return dismissed(std::nullopt);
    Shared::Show(shared, ConsentFormOverlay::Kind::ConsentForm, std::move(dismissed));
  });
}

void LocalConsentPlatform::ShowPrivacyOptionsForm(Answer dismissed) {
  Shared::OnMain([shared = shared_, dismissed = std::move(dismissed)]() mutable {
    const std::string fault = ServiceFault::Get(kService);
    shared->calls.Record("ShowPrivacyOptionsForm", {{"fault", fault}});
    if (auto problem = shared->FormProblem(fault)) return dismissed(problem);
    Shared::Show(shared, ConsentFormOverlay::Kind::PrivacyOptions, std::move(dismissed));
  });
}

bool LocalConsentPlatform::CanRequestAds() const {
  shared_->calls.Record("CanRequestAds");
  const std::lock_guard lock(shared_->mutex);
  // A stored consent counts from construction on, before an update. With "not_required" the result
  // is true even if the player has refused.
  return shared_->consentNotRequired || (shared_->answered && shared_->adsAllowed);
}

void LocalConsentPlatform::ReleaseUpdates() {
  {
    const std::lock_guard lock(shared_->mutex);
    // Stays set, so updates asked for later on this platform no longer wait.
    shared_->released = true;
  }
  shared_->releasedChanged.notify_all();
}

void LocalConsentPlatform::WaitForUpdates() {
  // Joined explicitly, because destroying a jthread first requests a stop, which would drop
  // updates that have yet to answer. Must not be called from an update's answer on a worker, as a
  // thread cannot join itself.
  for (auto& worker : workers_) worker.join();
  workers_.clear();
}

void LocalConsentPlatform::Shutdown() {
  // All workers are told to stop before the first join, so they wind down together. A second call,
  // as from the destructor, finds no workers.
  for (auto& worker : workers_) worker.request_stop();
  workers_.clear();  // joins
}

const CallLog& LocalConsentPlatform::Calls() const { return shared_->calls; }

}  // namespace platform
