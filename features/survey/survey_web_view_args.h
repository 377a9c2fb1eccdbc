#pragma once

#include <memory>

#include "startup/scene_arguments.h"

namespace Plumvale2::Survey {

class SurveyManager;

// The record of "SurveyWebView": the survey whose page it shows.
class SurveyWebViewArgs final : public SceneManagement::SceneArguments {
 public:
  // `SurveyManager` in the record's original form; renamed, as a member cannot share its type's name.
  std::shared_ptr<Survey::SurveyManager> surveyManager;
};

}  // namespace Plumvale2::Survey
