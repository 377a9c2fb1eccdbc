#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Plumvale2::Survey {

// The remote value "Survey": which survey is offered, from which branch, and where its page is.
struct SurveyRemoteConfig {
  // Offered while the last answered version is lower.
  int Version = 0;
  // The branch that must be active for the survey to be offered.
  std::string MinimumBranchId;
  // The page in Portuguese, and the fallback.
  std::string Url;
  // The page for every other language; may be empty.
  std::string EnglishUrl;
};

// Member by member: a missing member keeps its default, a wrong type throws naming it.
void from_json(const nlohmann::json& json, SurveyRemoteConfig& record);

}  // namespace Plumvale2::Survey
