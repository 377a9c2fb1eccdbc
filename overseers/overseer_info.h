#pragma once

#include <memory>
#include <string>

#include "engine/event.h"
#include "overseers/overseer_config.h"
#include "overseers/overseer_dao.h"

namespace Plumvale2::OverseerService {

// One overseer at run time: its definition joined with its stored progress, and the values of its
// current level. Made only by the overseer collection. Main thread only.
class OverseerInfo {
 public:
  using LevelData = OverseerLevelUp::OverseerLevelData;

  OverseerInfo(OverseerDAO row, std::shared_ptr<const OverseerConfig> config);
  OverseerInfo(const OverseerInfo&) = delete;
  OverseerInfo& operator=(const OverseerInfo&) = delete;

  const OverseerConfig& Config() const { return *config; }
  // Raised after any change of the stored row.
  engine::EventView<>& Updated() { return updated; }

  const std::string& Id() const { return row.Id; }
  bool Unlocked() const { return row.Unlocked; }
  int TokenCount() const { return row.TokenCount; }
  int Level() const { return row.Level; }

  const std::string& Name() const { return config->Name; }
  const std::string& Description() const { return config->Description; }
  const std::string& Rarity() const { return config->Rarity; }
  bool HasAutoMoneyCollector() const { return config->HasAutoMoneyCollector; }
  bool HasAutoFruitCollector() const { return config->HasAutoFruitCollector; }
  int MaxLevel() const { return config->MaxLevel; }
  double IncomeRarityBoost() const { return config->IncomeRarityBoost; }

  // The table row of the current level; null when locked (level 0) or past the table's end.
  const LevelData* CurrentLevelData() const;

  // The values of the current level. They need CurrentLevelData and throw std::logic_error
  // without it; an equipped overseer is always unlocked, so the economy never meets that.
  double MoneyCollectProportion() const;
  double FruitCollectDelay() const;
  double LevelBoost() const;
  // IncomeRarityBoost times the level's MoneyBoost.
  double MoneyBoost() const;

  // Rows marked IsRankUp whose Level is below the current level.
  int Rank() const;

  // The stored row, for the services that change it; they persist it and notify afterwards.
  OverseerDAO& GetDAO() { return row; }
  void NotifyValuesUpdated() { updated.Invoke(); }

  // "Id: {0}, Unlocked: {1}, TokenCount: {2}, Level: {3}".
  std::string ToString() const;

 private:
  const LevelData& RequireLevelData() const;

  OverseerDAO row;
  std::shared_ptr<const OverseerConfig> config;
  engine::Event<> updated;
};

}  // namespace Plumvale2::OverseerService
