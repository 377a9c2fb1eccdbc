#pragma once

#include <string>

#include "startup/scene_arguments.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// The record of "ManagerPopup": the overseer it levels up.
class OverseerLevelUpSceneArguments : public SceneManagement::SceneArguments {
 public:
  OverseerLevelUpSceneArguments() = default;
  explicit OverseerLevelUpSceneArguments(std::string id) : OverseerId(std::move(id)) {}

  std::string OverseerId;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
