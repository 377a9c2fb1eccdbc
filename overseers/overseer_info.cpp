/*
 * Joins an overseer's stored row with its definition and derives the values of its current level.
 * The constructor insists on a level table, so the other methods use it unchecked. The value
 * getters go through RequireLevelData, which turns the null from CurrentLevelData into an
 * exception, whereas Rank scans the table itself and works at level 0 too.
 */
#include "overseers/overseer_info.h"

#include <stdexcept>

namespace Plumvale2::OverseerService {

OverseerInfo::OverseerInfo(OverseerDAO row, std::shared_ptr<const OverseerConfig> config)
    : row(std::move(row)), config(std::move(config)) {
  // The parameters hide the members of the same name and have already been moved from, so these
  // checks must use this->.
  if (!this->config || !this->config->ProgressionConfig)
    throw std::invalid_argument("OverseerInfo: " + this->row.Id + " needs a configuration with a level table");
}

const OverseerInfo::LevelData* OverseerInfo::CurrentLevelData() const {
  const auto& rows = config->ProgressionConfig->LevelUpData;
  // Level 1 is index 0. Level 0 gives -1 and returns null, as does a level one past the last row.
  const int index = row.Level - 1;
  if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(index)];
}

const OverseerInfo::LevelData& OverseerInfo::RequireLevelData() const {
  const LevelData* data = CurrentLevelData();
  if (!data)
    throw std::logic_error("OverseerInfo: " + row.Id + " has no level data at level " + std::to_string(row.Level));
  return *data;
}

double OverseerInfo::MoneyCollectProportion() const { return RequireLevelData().AutoMoneyCollect; }
double OverseerInfo::FruitCollectDelay() const { return RequireLevelData().SecondsBetweenFruitCollection; }
double OverseerInfo::LevelBoost() const { return RequireLevelData().MoneyBoost; }
double OverseerInfo::MoneyBoost() const { return config->IncomeRarityBoost * RequireLevelData().MoneyBoost; }

int OverseerInfo::Rank() const {
  int rank = 0;
  // The comparison is strict: a rank-up row at level 5 counts from level 6 on.
  for (const auto& data : config->ProgressionConfig->LevelUpData)
    if (data.IsRankUp && data.Level < row.Level) ++rank;
  return rank;
}

std::string OverseerInfo::ToString() const {
  return "Id: " + row.Id + ", Unlocked: " + (row.Unlocked ? "True" : "False") +
         ", TokenCount: " + std::to_string(row.TokenCount) + ", Level: " + std::to_string(row.Level);
}

}  // namespace Plumvale2::OverseerService
