#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Quests {

// One result of a quest or a rank, run by the game's result manager when it is claimed. The
// game derives entries that carry a payload.
class QuestResultEntry {
 public:
  virtual ~QuestResultEntry() = default;

  std::string ResultCommand;  // the name of a result the game knows
  bool AutoCollect = false;   // configuration data; no code reads it
};

using QuestResultList = std::vector<std::shared_ptr<const QuestResultEntry>>;

}  // namespace Quests
