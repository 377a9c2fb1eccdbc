#pragma once

#include <cstddef>
#include <string>

namespace Quests {

// Where a quest's action happens ("Tree", "Touch", "GameScene").
class QuestContext {
 public:
  QuestContext() = default;
  explicit QuestContext(std::string context) : Context(std::move(context)) {}
  virtual ~QuestContext() = default;

  // Ordinal and case-sensitive; an absent other key is never equal.
  virtual bool Equals(const QuestContext* other) const;
  virtual std::size_t GetHashCode() const;

  std::string Context;
};

}  // namespace Quests
