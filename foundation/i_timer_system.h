#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/date_time.h"
#include "engine/task.h"
#include "foundation/clock_info.h"
#include "foundation/timer_entry.h"

namespace Plumvale2::Timer {

class TimerListener;

// Named repeating frame timers, and the game's facade of the persistent wall-clock clocks.
// Main thread only. Nothing but Init may be called before Init has completed.
class ITimerSystem {
 public:
  virtual ~ITimerSystem() = default;

  // Wall-clock clocks (see KorvixGames::Clock::IRealWorldClocks).
  virtual void CreateRealWorldClock(const std::string& timerId, engine::DateTime startTime,
                                    engine::DateTime endTime) = 0;
  // Starts now and ends offsetInSeconds from now.
  virtual void CreateRealWorldClock(const std::string& timerId, int offsetInSeconds) = 0;
  // Many clocks in one save (the branches write theirs together on every focus change).
  virtual void CreateRealWorldClocks(const std::vector<KorvixGames::Clock::ClockInfo>& clocks) = 0;
  virtual std::optional<KorvixGames::Clock::ClockInfo> GetRealWorldClock(const std::string& timerId) = 0;
  virtual void StopRealWorldClock(const std::string& timerId) = 0;

  // Stores a new entry (see TimerEntry for the first wait) under `id`: an existing id keeps its
  // place in the tick order, a new one goes last and first ticks in the next frame.
  virtual void AddTimerEntry(const std::string& id, float delay, std::function<void()> callback,
                             float remainingTime) = 0;
  // Silent for an unknown id.
  virtual void RemoveTimerEntry(const std::string& id) = 0;
  // Null for an unknown id.
  virtual std::shared_ptr<TimerEntry> GetTimerEntry(const std::string& id) = 0;

  // Loads the stored clocks, then creates the empty entry table and the persistent per-frame
  // "GlobalTimerObject". Fails when the clocks cannot be loaded.
  virtual engine::Task<void> Init(TimerListener* listener) = 0;
  // Drops every entry.
  virtual void Reset() = 0;
};

}  // namespace Plumvale2::Timer
