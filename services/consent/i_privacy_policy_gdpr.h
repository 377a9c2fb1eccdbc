#pragma once

#include <string>

#include "engine/event.h"
#include "engine/task.h"
#include "services/consent/consent_status.h"

namespace KorvixGames {

// The game's own consent service, used where the consent platform is not in charge: the popup's
// texts and document links, and the stored answer. Main thread only.
class IPrivacyPolicyGDPR {
 public:
  using ConsentChanged = engine::Event<>;

  virtual ~IPrivacyPolicyGDPR() = default;

  // The popup's texts in the current language, read afresh on every call.
  virtual std::string LocalizedPopupTitle() = 0;
  virtual std::string LocalizedPopupBody() = 0;
  virtual std::string LocalizedAgreeButtonLabel() = 0;
  virtual std::string LocalizedRefuseButtonLabel() = 0;
  virtual std::string LocalizedPrivacyPolicyLabel() = 0;
  virtual std::string LocalizedTermsOfServiceLabel() = 0;

  // The documents' addresses; "" when their host setting is missing or refused.
  virtual std::string PrivacyPolicyLink() = 0;
  virtual std::string TermsOfServiceLink() = 0;

  // Raised after the stored answer has changed.
  virtual ConsentChanged::View& OnConsentChanged() = 0;

  // Fails when the database cannot be read.
  virtual engine::Task<ConsentStatus> GetConsent() = 0;
  virtual engine::Task<void> SetConsent(bool agree) = 0;
};

}  // namespace KorvixGames
