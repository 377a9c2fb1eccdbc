#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quests/i_quest.h"

namespace Quests {

// Quests by id, enumerated in the order they were added (the observer quests are walked by
// position). Ids are few, so lookups are linear.
class QuestMap {
 public:
  std::shared_ptr<IQuest> Find(const std::string& questId) const;
  // Adding an id that is present replaces its quest in place.
  void Add(const std::string& questId, std::shared_ptr<IQuest> quest);
  bool Remove(const std::string& questId);
  void Clear() { items.clear(); }

  std::size_t Size() const { return items.size(); }
  const std::shared_ptr<IQuest>& At(std::size_t index) const { return items[index].second; }

 private:
  std::vector<std::pair<std::string, std::shared_ptr<IQuest>>> items;
};

}  // namespace Quests
