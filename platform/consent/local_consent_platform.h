#pragma once

#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/call_log.h"
#include "platform/consent/consent_platform.h"

namespace platform {

// The consent-platform stand-in. The player's answer is kept in
// <persistent data>/platform/consent/state.json (written atomically; an unreadable file is moved
// aside and logged), so the form is required until it has been answered once. The update is
// answered on a worker thread; the forms are ConsentFormOverlays. "Ads may be requested" means
// the player gave consent. Faults (the setting "consent_fault", read at each call):
// "not_required" (a form exists but the player need not be asked; ads may be requested),
// "form_unavailable" (no form), "update_error" (the update fails; no form), "silent" (the update
// never answers), "form_error" (forms fail to load).
class LocalConsentPlatform final : public IConsentPlatform {
 public:
  enum class AnswerThread { Worker, Caller };
  struct Options {
    // Where the update's answer comes from: a worker, as the real platform, or the caller's
    // thread before RequestConsentInfoUpdate returns.
    AnswerThread answerThread = AnswerThread::Worker;
    // Updates wait until ReleaseUpdates(), so a test decides when the platform answers.
    bool holdUpdates = false;
  };

  static constexpr int kErrorNetwork = 2;
  static constexpr int kErrorFormUnavailable = 5;
  static constexpr int kErrorFormLoad = 6;
  static constexpr int kErrorFormShowing = 7;

  LocalConsentPlatform();
  explicit LocalConsentPlatform(Options options);
  ~LocalConsentPlatform() override;
  LocalConsentPlatform(const LocalConsentPlatform&) = delete;
  LocalConsentPlatform& operator=(const LocalConsentPlatform&) = delete;

  void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Answer done) override;
  bool IsConsentFormAvailable() const override;
  void LoadAndShowConsentFormIfRequired(Answer dismissed) override;
  void ShowPrivacyOptionsForm(Answer dismissed) override;
  bool CanRequestAds() const override;

  // Lets held updates answer.
  void ReleaseUpdates();
  // Waits until every update asked for so far has answered (release held ones first).
  void WaitForUpdates();
  // Stops updates under way and joins their workers: no answer comes after it returns.
  void Shutdown();

  const CallLog& Calls() const;

  struct Shared;

 private:
  const Options options_;
  std::shared_ptr<Shared> shared_;
  std::vector<std::jthread> workers_;
};

}  // namespace platform
