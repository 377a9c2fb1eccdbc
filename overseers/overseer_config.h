#pragma once

#include <memory>
#include <string>

#include "overseers/overseers_progression_config.h"

namespace Plumvale2::OverseerService {

// The definition of one overseer, one record per overseer in "Configs/Overseers/OverseerConfigs".
struct OverseerConfig {
  // Resource path of the record; names it in error messages.
  std::string AssetName;

  std::string Id;
  // Template names of the pictures and the avatar.
  std::string CardImagePrefab;
  std::string AllocatedImagePrefab;
  std::string InGameSprite;
  std::string Avatar;
  // Shared with every overseer that names the same table. Never null once loaded.
  std::shared_ptr<const OverseerLevelUp::OverseersProgressionConfig> ProgressionConfig;
  // Localization keys.
  std::string Name;
  std::string Description;
  std::string Rarity;
  bool HasAutoMoneyCollector = false;
  bool HasAutoFruitCollector = false;
  int MaxLevel = 0;
  double IncomeRarityBoost = 1;
  // The overseer does not exist for the game.
  bool Ignore = false;
};

}  // namespace Plumvale2::OverseerService
