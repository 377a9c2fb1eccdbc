#pragma once

#include "storage/row_schema.h"

namespace Quests::Persistence {

// One stored rank the player has reached. The rows form a chain 0, 1, 2, ...: every row but the
// last is completed and claimed; the last is the current rank.
struct QuestsRankDRM {
  int Rank = 0;
  bool IsCompleted = false;                // claimed and left
  bool HasClaimedResult = false;           // the rank's results have run
  bool HasPendingPreviousResults = false;  // the previous rank's results had not run when this began

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Rank", &QuestsRankDRM::Rank), Column("IsCompleted", &QuestsRankDRM::IsCompleted),
                 Column("HasClaimedResult", &QuestsRankDRM::HasClaimedResult),
                 Column("HasPendingPreviousResults", &QuestsRankDRM::HasPendingPreviousResults));
  }
};

}  // namespace Quests::Persistence
