#pragma once

#include <string>

#include "storage/row_schema.h"

namespace Quests::Persistence {

// One stored quest of the game database; a row exists for every quest ever created.
struct QuestDRM {
  std::string QuestId;
  double Progress = 0;
  bool IsActive = false;            // set on every progress change, cleared on claim
  bool HasActivatedResult = false;  // claimed

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("QuestId", &QuestDRM::QuestId), Column("Progress", &QuestDRM::Progress),
                 Column("IsActive", &QuestDRM::IsActive), Column("HasActivatedResult", &QuestDRM::HasActivatedResult));
  }
};

}  // namespace Quests::Persistence
