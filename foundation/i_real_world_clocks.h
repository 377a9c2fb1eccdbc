#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "foundation/clock_info.h"

namespace KorvixGames::Clock {

// The registry of named wall-clock clocks that outlive an application close. Every change is
// saved at once; removing a clock keeps its stored row, so a removed clock comes back, as last
// saved, at the next start of the game. Main thread only.
class IRealWorldClocks {
 public:
  virtual ~IRealWorldClocks() = default;

  // Stores the clock under `id` (replacing any clock of that id), saves all clocks, returns it.
  virtual ClockInfo SetClock(const std::string& id, engine::DateTime startTime, engine::DateTime endTime) = 0;
  // The same with start = now and end = now + offsetInSeconds.
  virtual ClockInfo SetClock(const std::string& id, double offsetInSeconds) = 0;
  // Stores every clock (replacing those of the same ids) and saves all clocks once; an empty
  // list saves nothing.
  virtual void SetClocks(const std::vector<ClockInfo>& clocks) = 0;
  // Nullopt, with a debug line, for an unknown id.
  virtual std::optional<ClockInfo> GetClock(const std::string& id) const = 0;
  // Removes the clock from memory and saves the remaining ones; an unknown id only logs.
  virtual void RemoveClock(const std::string& id) = 0;
};

}  // namespace KorvixGames::Clock
