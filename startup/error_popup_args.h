#pragma once

#include <string>
#include <utility>
#include <vector>

#include "startup/scene_arguments.h"

namespace Plumvale2::Popups {

// What "ErrorPopup" shows: two localization keys, and the values of the description's format
// items ("{0}" is the first), if it has any.
class ErrorPopupArgs : public SceneManagement::SceneArguments {
 public:
  ErrorPopupArgs() = default;
  ErrorPopupArgs(std::string title, std::string description, std::vector<std::string> descriptionValues = {})
      : titleKey(std::move(title)),
        descriptionKey(std::move(description)),
        descriptionArguments(std::move(descriptionValues)) {}

  std::string titleKey;
  std::string descriptionKey;
  std::vector<std::string> descriptionArguments;
};

}  // namespace Plumvale2::Popups
