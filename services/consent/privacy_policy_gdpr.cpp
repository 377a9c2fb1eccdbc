/*
 * Supplies the consent popup's texts and document links, and reads and stores the answer. The
 * constructor merges the popup's strings into the shared localization, where the label getters
 * look them up by key on each call. Both link getters go through one builder that checks the
 * configured host and returns an empty string when it refuses. Storing an answer reads the old one
 * first, starts the write, and tells analytics and listeners only about a change.
 */
#include "services/consent/privacy_policy_gdpr.h"

#include <typeindex>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "engine/spawn.h"
#include "engine/text_format.h"
#include "foundation/text_asset.h"
#include "platform/url_opener.h"
#include "services/consent/user_consent_dao.h"

namespace KorvixGames {

namespace {

constexpr const char* kLinkQuery = "/?app={0}&locale={1}";

}  // namespace

PrivacyPolicyGDPR::PrivacyPolicyGDPR(std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
                                     std::shared_ptr<Plumvale2::Localization::ILocalization> localizationService,
                                     std::shared_ptr<IAnalytics> analyticsService)
    : database(databaseProvider->GetDatabase({std::type_index(typeid(UserConsentDao))}, false)),
      localizationService(std::move(localizationService)),
      analyticsService(std::move(analyticsService)) {
  auto strings = engine::Resources::LoadText(kStringsAsset);
  if (!strings) {
    engine::Log::Error(std::string("PrivacyPolicyGDPR: the text asset \"") + kStringsAsset +
                       "\" is missing; the consent popup shows its text keys");
    return;
  }
  // The member needs this-> because the parameter of the same name was moved from in the
  // initializer list and is null by now.
  this->localizationService->AddLocalizationStrings(
      {std::make_shared<AssetBundleSimplified::TextAsset>(kStringsAsset, std::move(*strings))});
}

std::string PrivacyPolicyGDPR::LocalizedPopupTitle() { return localizationService->Get("gdpr_title"); }
std::string PrivacyPolicyGDPR::LocalizedPopupBody() { return localizationService->Get("gdpr_body"); }
std::string PrivacyPolicyGDPR::LocalizedAgreeButtonLabel() { return localizationService->Get("gdpr_agree_button"); }
std::string PrivacyPolicyGDPR::LocalizedRefuseButtonLabel() { return localizationService->Get("gdpr_disagree_button"); }
std::string PrivacyPolicyGDPR::LocalizedPrivacyPolicyLabel() { return localizationService->Get("gdpr_learn_more_privacy"); }
std::string PrivacyPolicyGDPR::LocalizedTermsOfServiceLabel() { return localizationService->Get("gdpr_terms_of_service"); }

std::string PrivacyPolicyGDPR::PrivacyPolicyLink() { return Link(kPrivacyPolicyHostSetting); }
std::string PrivacyPolicyGDPR::TermsOfServiceLink() { return Link(kTermsOfServiceHostSetting); }

std::string PrivacyPolicyGDPR::Link(const char* hostSetting) const {
  std::string host = engine::Settings::Get(hostSetting).value_or("");
  if (host.empty()) {
    engine::Log::Error(std::string("PrivacyPolicyGDPR: the setting ") + hostSetting + " is not set; the document cannot be opened");
    return "";
  }
  // The query is appended as plain text, so a host already holding ? or # would take it into its
  // own query or fragment.
  if (!platform::UrlOpener::IsOpenable(host) || host.find_first_of("?#") != std::string::npos) {
    engine::Log::Error(std::string("PrivacyPolicyGDPR: the setting ") + hostSetting +
                       " is not an https address without a query; refused");
    return "";
  }
  while (host.back() == '/') host.pop_back();
  // Encoding comes before formatting, so that an & or = inside a value cannot split the query. A
  // host ending in /legal// is /legal by now, and the template's own slash makes it
  // /legal/?app=...
  const std::string app = PercentEncode(engine::Application::Identifier());
  const std::string locale = PercentEncode(engine::SystemLanguageName(engine::Application::SystemLanguage()));
  return host + engine::Format(kLinkQuery, app, locale);
}

std::string PrivacyPolicyGDPR::PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // The cast keeps bytes above 0x7F from being negative where char is signed, which would index
    // kHex out of bounds. The UTF-8 bytes of é, 0xC3 and 0xA9, become %C3%A9.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '.' || byte == '_' || byte == '~') {
      out.push_back(c);
    } else {
      out += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return out;
}

engine::Task<ConsentStatus> PrivacyPolicyGDPR::GetConsent() { return UserConsentDao::GetCurrentConsentStatus(database); }

engine::Task<void> PrivacyPolicyGDPR::SetConsent(bool agree) {
  // Has to finish before the write starts, or old could already hold the new answer and the change
  // would be missed.
  const ConsentStatus old = co_await GetConsent();
  const ConsentStatus now = agree ? ConsentStatus::Agreed : ConsentStatus::Refused;
  engine::Spawn(UserConsentDao::SetConsentStatus(database, now), "storing the consent answer");
  // A first answer gets past this line, since neither Agreed nor Refused equals NotAnswered.
  // Repeating an answer writes the row again but notifies nobody.
  if (old == now) co_return;
  if (analyticsService)
    analyticsService->SendEvent(kConsentChangedEvent, {AnalyticsParameter("old_consent", static_cast<int>(old)),
                                                       AnalyticsParameter("new_consent", static_cast<int>(now))});
  onConsentChanged.Invoke();
}

}  // namespace KorvixGames
