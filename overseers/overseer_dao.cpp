#include "overseers/overseer_dao.h"

#include "engine/log.h"
#include "engine/spawn.h"

namespace Plumvale2::OverseerService {

void OverseerDAO::Persist() const {
  if (!Database) {
    engine::Log::Error("OverseerDAO: " + Id + " has no database to persist to");
    return;
  }
  // The queued copy must not hold the database, or a request left in the queue at shutdown would
  // keep its own database alive.
  OverseerDAO row = *this;
  row.Database.reset();
  engine::Spawn(Database->InsertData(std::move(row)), "OverseerDAO.Persist " + Id);
}

}  // namespace Plumvale2::OverseerService
