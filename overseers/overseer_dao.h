#pragma once

#include <memory>
#include <string>

#include "storage/i_database.h"
#include "storage/row_schema.h"

namespace Plumvale2::OverseerService {

// The stored progress of one overseer (table OverseerDAO of the game database).
struct OverseerDAO {
  std::string Id;
  // Won: the first token was received.
  bool Unlocked = false;
  int TokenCount = 0;
  // 0 while locked, 1 from the unlock on, at most the overseer's MaxLevel.
  int Level = 0;

  // Not stored: where Persist() writes.
  std::shared_ptr<KorvixGames::Database::IDatabase> Database;

  // Writes the whole row (insert or replace) without waiting; the in-memory row stays the truth.
  // A failed write is logged. Does nothing without a database.
  void Persist() const;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &OverseerDAO::Id), Column("Unlocked", &OverseerDAO::Unlocked),
                 Column("TokenCount", &OverseerDAO::TokenCount), Column("Level", &OverseerDAO::Level));
  }
};

}  // namespace Plumvale2::OverseerService
