#pragma once

#include <memory>

#include "foundation/kx_event.h"

namespace Quests {
// The quest keys belong to the quest library, which defines them; the event only carries them.
class QuestActType;
class QuestContext;
class QuestGoal;
}  // namespace Quests

namespace Quests::Events {

// A player action that quests may count. A sender fills all three keys; what Amount means
// depends on the goal (a count, a level reached, money collected). Goal may be of a class
// derived from QuestGoal.
class QuestActionEvent : public KXUnity::Events::KXEvent {
 public:
  std::shared_ptr<const QuestActType> Act;
  double Amount = 0;
  std::shared_ptr<const QuestContext> Context;
  std::shared_ptr<const QuestGoal> Goal;
};

}  // namespace Quests::Events
