/*
 * Reads the "Survey" record once, in the constructor, and answers from that copy afterwards.
 * Whether the survey is offered is worked out anew at each call from the record, the current
 * language and the answered version in PlayerPrefs, so a stored answer or a change of language
 * counts at once.
 */
#include "features/survey/survey_manager.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/player_prefs.h"
#include "localization/i_localization.h"
#include "platform/https_url_check.h"
#include "services/i_remote_config.h"

namespace Plumvale2::Survey {

namespace {
constexpr const char* kTag = "[Survey] ";
}

SurveyManager::SurveyManager(std::shared_ptr<KorvixGames::Firebase::IRemoteConfig> remoteConfig,
                             std::shared_ptr<Localization::ILocalization> localization)
    : localization(std::move(localization)) {
  // After a failed read the record keeps its defaults, so hasRecord is what tells a missing record
  // from one that was read.
  if (auto record = Read(remoteConfig.get())) {
    surveyRemoteConfig = std::move(*record);
    hasRecord = true;
  }
}

// The remote text, else the shipped default, as the typed reads of the remote configuration do;
// only this one line is logged when neither can be read.
std::optional<SurveyRemoteConfig> SurveyManager::Read(KorvixGames::Firebase::IRemoteConfig* remoteConfig) {
  if (remoteConfig == nullptr) {
    engine::Log::Error(std::string(kTag) + "no remote configuration is registered; the survey is not offered");
    return std::nullopt;
  }
  const auto parse = [](const std::string& text) -> std::optional<SurveyRemoteConfig> {
    if (text.empty()) return std::nullopt;
    try {
      return nlohmann::json::parse(text).get<SurveyRemoteConfig>();
    } catch (const std::exception&) {
      // Covers malformed JSON as well as a member of the wrong type, which from_json reports by
      // throwing.
      return std::nullopt;
    }
  };
  std::string why = "there is no \"Survey\" value";
  const std::string text = remoteConfig->GetValue(std::string(SURVEY_REMOTE_CONFIG_FIELD));
  if (auto record = parse(text)) return record;
  if (!text.empty()) why = "the \"Survey\" value cannot be read";
  const std::string fallback = remoteConfig->GetDefaultValue(SURVEY_REMOTE_CONFIG_FIELD);
  // GetValue may already have returned the default, and parsing the same text again would fail the
  // same way.
  if (fallback != text)
    if (auto record = parse(fallback)) return record;
  engine::Log::Error(std::string(kTag) + why + "; the survey is not offered");
  return std::nullopt;
}

std::string SurveyManager::SurveyURL() const {
  // Without a localization service the player counts as not Portuguese.
  const bool portuguese = localization && localization->CurrentLanguage() == SURVEY_PORTUGUESE_STRING;
  if (portuguese || surveyRemoteConfig.EnglishUrl.empty()) return surveyRemoteConfig.Url;
  return surveyRemoteConfig.EnglishUrl;
}

bool SurveyManager::IsValidSurveyActive() const {
  // With Version 2 and nothing answered, 0 < 2 offers the survey; after answering, 2 < 2 does not.
  // A record without "Version" keeps 0 and is not offered, since 0 < 0 is false.
  return hasRecord && platform::HttpsUrlCheck::IsValid(SurveyURL()) &&
         GetLastAnsweredSurveyVersion() < surveyRemoteConfig.Version;
}

int SurveyManager::GetLastAnsweredSurveyVersion() const {
  return engine::PlayerPrefs::GetInt(kLastAnsweredSurveyVersionKey, 0);
}

void SurveyManager::SetLastAnsweredSurveyVersion(int version) {
  engine::PlayerPrefs::SetInt(kLastAnsweredSurveyVersionKey, version);
}

}  // namespace Plumvale2::Survey
