/*
 * Fills the record from JSON; nlohmann finds from_json through the record's namespace, so the
 * function must stay in the same one.
 */
#include "features/survey/survey_remote_config.h"

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"

namespace Plumvale2::Survey {

void from_json(const nlohmann::json& json, SurveyRemoteConfig& record) {
  const engine::JsonFields fields(json, "Survey");
  fields.Read("Version", record.Version);
  fields.Read("MinimumBranchId", record.MinimumBranchId);
  fields.Read("Url", record.Url);
  fields.Read("EnglishUrl", record.EnglishUrl);
}

}  // namespace Plumvale2::Survey
