/*
 * Builds the instance on the first call and hands out the same one afterwards.
 */
#include "quests/quests_rank_scriptable_object.h"

namespace Quests::Persistence {

std::shared_ptr<QuestsRankScriptableObject> QuestsRankScriptableObject::Shared() {
  static const auto instance = std::make_shared<QuestsRankScriptableObject>();
  return instance;
}

}  // namespace Quests::Persistence
