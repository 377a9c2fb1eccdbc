#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/task.h"
#include "platform/consent/consent_platform.h"

namespace KorvixGames::CMP {

// The consent-management gate: asks the consent platform for the player's consent information
// as soon as the app starts, shows its consent form when the platform requires it, keeps the
// outcome in the preference "Korvix_CMP_Result", and says when the flow has finished. Static, as
// the flow runs once per process. Under the build configuration's UseLegacyGDPRFlow nothing here
// calls the platform and the flow never finishes; its readers skip the wait instead.
//
// Every platform answer is handed to the main thread and applied there, and only after the
// stored result has been loaded, so a quick answer is never overwritten by the stored one. An
// update that has not answered 10 s (real time) after it was asked for counts as an update error;
// an answer after that changes nothing. Main thread only, except where a member says otherwise.
class CMP {
 public:
  enum class ConsentFormStatus { UNANSWERED = 0, ERROR = 10, UNAVAILABLE = 20, HAS_CONSENT = 30, NO_CONSENT = 40 };

  static constexpr const char* kResultPreference = "Korvix_CMP_Result";
  static constexpr double kUpdateTimeoutSeconds = 10;

  CMP() = delete;

  // Asks the platform for the consent information. The app calls it once, before the first scene
  // loads; the flag defaults to the build configuration's UseLegacyGDPRFlow.
  static void InitializeCMPService(std::shared_ptr<platform::IConsentPlatform> platform);
  static void InitializeCMPService(std::shared_ptr<platform::IConsentPlatform> platform, bool useLegacyGDPRFlow);
  // Loads the stored result, waits for the update and, unless an earlier answer stands, asks the
  // platform for its form. The app calls it once, when the first scene has been asked for.
  static void WaitInitialResponse();

  // A new task that completes once the update has been answered and the form step has ended.
  static engine::Task<void> CMPConsentFlowFinished();
  // The same as a flag, for readers that poll it every frame without making a task each time.
  static bool IsCMPConsentFlowFinished();
  // The platform has a consent form; false under the legacy flag and after a timed-out update.
  static bool IsCMPAvailable();
  // Shows the platform's privacy options (from the settings); the outcome only changes the stored
  // result. Without a form the result becomes UNAVAILABLE.
  static void TryToForceShowForm();

  static ConsentFormStatus ConsentFormResult();
  // The flag given to InitializeCMPService, else the build configuration's.
  static bool UsesLegacyGDPRFlow();

  // "HAS_CONSENT" and back; nullopt for text that names no member.
  static std::string_view StatusName(ConsentFormStatus status);
  static std::optional<ConsentFormStatus> StatusFromName(std::string_view name);

  // Forgets the flow, as a new process would; answers still on their way to the old one are dropped.
  static void ResetForTests();

  struct State;
};

}  // namespace KorvixGames::CMP
