#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/i_analytics.h"
#include "localization/i_localization.h"
#include "services/consent/i_privacy_policy_gdpr.h"
#include "storage/i_database_provider.h"

namespace KorvixGames {

// The game's own consent service. Its texts come from the resource "gdpr-strings" (a
// localization string file, merged into the localization when the service is made); the answer
// lives in the game database (UserConsentDao). The documents' servers are the settings
// "privacy_policy_host" and "terms_of_service_host" (https, no query); each link is its server
// followed by "/?app={0}&locale={1}" with the application identifier and the engine's name of
// the system language ("English"), both percent-encoded.
class PrivacyPolicyGDPR final : public IPrivacyPolicyGDPR {
 public:
  static constexpr const char* kStringsAsset = "gdpr-strings";
  static constexpr const char* kPrivacyPolicyHostSetting = "privacy_policy_host";
  static constexpr const char* kTermsOfServiceHostSetting = "terms_of_service_host";
  static constexpr const char* kConsentChangedEvent = "gdpr_consent_changed";

  // Takes the game database from the provider; throws what the provider throws.
  PrivacyPolicyGDPR(std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
                    std::shared_ptr<Plumvale2::Localization::ILocalization> localizationService,
                    std::shared_ptr<IAnalytics> analyticsService);
  PrivacyPolicyGDPR(const PrivacyPolicyGDPR&) = delete;
  PrivacyPolicyGDPR& operator=(const PrivacyPolicyGDPR&) = delete;

  std::string LocalizedPopupTitle() override;
  std::string LocalizedPopupBody() override;
  std::string LocalizedAgreeButtonLabel() override;
  std::string LocalizedRefuseButtonLabel() override;
  std::string LocalizedPrivacyPolicyLabel() override;
  std::string LocalizedTermsOfServiceLabel() override;
  std::string PrivacyPolicyLink() override;
  std::string TermsOfServiceLink() override;
  ConsentChanged::View& OnConsentChanged() override { return onConsentChanged; }
  engine::Task<ConsentStatus> GetConsent() override;
  // Stores the answer (the write is not awaited; the database serves it before any later read)
  // and, when it differs from the stored one, reports "gdpr_consent_changed" and raises
  // OnConsentChanged. The service must outlive the task.
  engine::Task<void> SetConsent(bool agree) override;

  // RFC 3986: every byte but the unreserved characters as %XX.
  static std::string PercentEncode(std::string_view text);

 private:
  std::string Link(const char* hostSetting) const;

  std::shared_ptr<Database::IDatabase> database;
  std::shared_ptr<Plumvale2::Localization::ILocalization> localizationService;
  std::shared_ptr<IAnalytics> analyticsService;
  ConsentChanged onConsentChanged;
};

}  // namespace KorvixGames
