#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Why a consent operation did not go as asked.
struct ConsentFormError {
  int code = 0;
  std::string message;

  bool operator==(const ConsentFormError&) const = default;
};

// The outside consent-management platform: it knows whether the player must be asked, owns the
// consent form and the privacy-options form, and says whether ads may be requested.
class IConsentPlatform {
 public:
  using Answer = std::function<void(std::optional<ConsentFormError>)>;

  virtual ~IConsentPlatform() = default;

  // Asks for the player's consent information. `done` is called once, on any thread, with the
  // error when the update failed; a platform that never answers never calls it.
  virtual void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Answer done) = 0;
  // Whether a consent form can be shown (known once an update has succeeded).
  virtual bool IsConsentFormAvailable() const = 0;
  // Shows the consent form when the platform requires it; `dismissed` is called once when it is
  // gone, or at once when none was needed or it could not be shown (with the error). Main thread.
  virtual void LoadAndShowConsentFormIfRequired(Answer dismissed) = 0;
  // Shows the privacy-options form, where the player may change the answer; `dismissed` as above.
  // Main thread.
  virtual void ShowPrivacyOptionsForm(Answer dismissed) = 0;
  // Whether the answer given allows ads to be requested.
  virtual bool CanRequestAds() const = 0;
};

}  // namespace platform
