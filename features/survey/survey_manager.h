#pragma once

#include <memory>
#include <optional>
#include <string>

#include "features/survey/survey_remote_config.h"

namespace KorvixGames::Firebase {
class IRemoteConfig;
}
namespace Plumvale2::Localization {
class ILocalization;
}

namespace Plumvale2::Survey {

// The survey as the remote configuration defines it, read once when the manager is made, and
// the player's answer ("LastAnsweredSurveyVersion": the version whose page was opened last).
// A missing or unreadable "Survey" record, or a missing service, is one error line and a survey
// that is never offered. Main thread only.
class SurveyManager {
 public:
  static constexpr const char* SURVEY_REMOTE_CONFIG_FIELD = "Survey";
  static constexpr const char* SURVEY_PORTUGUESE_STRING = "pt";
  static constexpr const char* kLastAnsweredSurveyVersionKey = "LastAnsweredSurveyVersion";

  SurveyManager(std::shared_ptr<KorvixGames::Firebase::IRemoteConfig> remoteConfig,
                std::shared_ptr<Localization::ILocalization> localization);

  const std::string& SurveyPTURL() const { return surveyRemoteConfig.Url; }
  const std::string& SurveyENURL() const { return surveyRemoteConfig.EnglishUrl; }
  int SurveyVersion() const { return surveyRemoteConfig.Version; }
  const std::string& MinimumBranchID() const { return surveyRemoteConfig.MinimumBranchId; }
  // `Url` in Portuguese or when `EnglishUrl` is empty, else `EnglishUrl`.
  std::string SurveyURL() const;

  // The record was read, the chosen address passes platform::HttpsUrlCheck, and the answered
  // version is below the survey's.
  bool IsValidSurveyActive() const;
  int GetLastAnsweredSurveyVersion() const;
  void SetLastAnsweredSurveyVersion(int version);

 private:
  static std::optional<SurveyRemoteConfig> Read(KorvixGames::Firebase::IRemoteConfig* remoteConfig);

  std::shared_ptr<Localization::ILocalization> localization;
  bool hasRecord = false;
  SurveyRemoteConfig surveyRemoteConfig;
};

}  // namespace Plumvale2::Survey
