#pragma once

#include <map>
#include <string>

#include "engine/task.h"
#include "foundation/clock_info.h"

namespace KorvixGames::Persistence {

// Where the clock registry keeps its clocks.
class IClocksDatabase {
 public:
  virtual ~IClocksDatabase() = default;

  // Every stored clock by id.
  virtual engine::Task<std::map<std::string, Clock::ClockInfo>> Load() = 0;
  // Inserts or replaces one row per clock, in one write nobody waits for; deletes nothing.
  virtual void SaveClocks(const std::map<std::string, Clock::ClockInfo>& clocks) = 0;
};

}  // namespace KorvixGames::Persistence
