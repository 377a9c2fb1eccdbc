#pragma once

#include <string>
#include <utility>

#include "startup/scene_arguments.h"

namespace Plumvale2::Popups {

// What "ErrorPopup" shows: two localization keys.
class ErrorPopupArgs : public SceneManagement::SceneArguments {
 public:
  ErrorPopupArgs() = default;
  ErrorPopupArgs(std::string title, std::string description)
      : titleKey(std::move(title)), descriptionKey(std::move(description)) {}

  std::string titleKey;
  std::string descriptionKey;
};

}  // namespace Plumvale2::Popups
