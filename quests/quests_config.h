#pragma once

#include <memory>
#include <vector>

#include "quests/quest_entry.h"

namespace Quests {

// The quests of one rank, in order.
struct QuestsConfig {
  std::vector<std::shared_ptr<const QuestEntry>> QuestEntries;
};

}  // namespace Quests
