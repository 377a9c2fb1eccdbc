#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quests/quest_config_kinds.h"
#include "quests/rank_entry.h"

namespace Quests::Persistence {

// The ranks of quests, in order: rank n is Ranks[n]. Game data, loaded by resource path.
class QuestRankConfig {
 public:
  static constexpr const char* kMissingMessage =
      "Could not find any QuestRankConfig. Create a config asset at the resources folder.";

  std::vector<RankEntry> Ranks;

  // Throws engine::JsonRecordError for a member of the wrong type or an unknown record class.
  static QuestRankConfig FromJson(const QuestConfigKinds::Json& json, const QuestConfigKinds& kinds);
  // Also throws std::runtime_error(kMissingMessage) when the resource is missing or unreadable.
  static QuestRankConfig Load(std::string_view resourcePath, const QuestConfigKinds& kinds);

  // What would make quests misbehave: empty or repeated quest ids (a repeated id would share one
  // stored row), entries without act, context or goal, goal amounts that are not positive,
  // results without a command. Empty when the configuration is sound.
  std::vector<std::string> Validate() const;
};

}  // namespace Quests::Persistence
