#pragma once

#include <cstddef>
#include <string>

namespace Quests {

// The verb of a quest or an action ("Upgrade", "Collect", "Open").
class QuestActType {
 public:
  QuestActType() = default;
  explicit QuestActType(std::string act) : Act(std::move(act)) {}
  virtual ~QuestActType() = default;

  // Ordinal and case-sensitive; an absent other key is never equal.
  virtual bool Equals(const QuestActType* other) const;
  virtual std::size_t GetHashCode() const;

  std::string Act;
};

}  // namespace Quests
