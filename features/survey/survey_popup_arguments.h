#pragma once

#include <functional>

#include "startup/scene_arguments.h"

namespace Plumvale2::Survey {

// The record of "SurveyPopup": what accepting the invitation does (the top bar opens the page).
class SurveyPopupArguments final : public SceneManagement::SceneArguments {
 public:
  std::function<void()> OnOpenSurvey;
};

}  // namespace Plumvale2::Survey
