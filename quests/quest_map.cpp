/*
 * Finds, replaces and removes quests by comparing ids one after another in a vector, so each id is
 * held at most once.
 */
#include "quests/quest_map.h"

#include <algorithm>

namespace Quests {

std::shared_ptr<IQuest> QuestMap::Find(const std::string& questId) const {
  for (const auto& [id, quest] : items)
    if (id == questId) return quest;
  return nullptr;
}

void QuestMap::Add(const std::string& questId, std::shared_ptr<IQuest> quest) {
  for (auto& item : items) {
    if (item.first == questId) {
      item.second = std::move(quest);
      return;
    }
  }
  items.emplace_back(questId, std::move(quest));
}

bool QuestMap::Remove(const std::string& questId) {
  const auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == questId; });
  if (it == items.end()) return false;
  // Later quests move down one position, so a walk by At() must revisit this index.
  items.erase(it);
  return true;
}

}  // namespace Quests
