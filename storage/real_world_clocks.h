#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/handle.h"
#include "engine/task.h"
#include "foundation/i_real_world_clocks.h"
#include "foundation/timer_listener.h"
#include "storage/i_clocks_database.h"

namespace KorvixGames::Clock {

// The clocks in memory, written through to their storage: each SetClock (and SetClocks) saves
// every clock in the map as one write nobody waits for. Saving never deletes a row, so a removed
// clock is loaded again, as last saved, at the next start; RemoveClock therefore writes nothing.
// Main thread only.
class RealWorldClocks final : public IRealWorldClocks, public std::enable_shared_from_this<RealWorldClocks> {
  struct PassKey {};

 public:
  // Subscribes the save of all clocks to the listener's shutdown (when there is a listener),
  // then loads every stored clock; fails when the load fails.
  static engine::Task<std::shared_ptr<RealWorldClocks>> Create(Plumvale2::Timer::TimerListener* listener,
                                                               std::shared_ptr<Persistence::IClocksDatabase> storage);
  // Create on the game database registered in the service locator under
  // KorvixGames::Database::IDatabase; fails when none is registered. The timer system's factory.
  static engine::Task<std::shared_ptr<IRealWorldClocks>> CreateForGameDatabase(
      Plumvale2::Timer::TimerListener* listener);

  RealWorldClocks(PassKey, std::shared_ptr<Persistence::IClocksDatabase> storage);

  ClockInfo SetClock(const std::string& id, engine::DateTime startTime, engine::DateTime endTime) override;
  ClockInfo SetClock(const std::string& id, double offsetInSeconds) override;
  void SetClocks(const std::vector<ClockInfo>& clocks) override;
  std::optional<ClockInfo> GetClock(const std::string& id) const override;
  void RemoveClock(const std::string& id) override;

  void SaveClocks();

 private:
  static engine::Task<std::shared_ptr<RealWorldClocks>> Build(engine::Handle<Plumvale2::Timer::TimerListener> listener,
                                                              std::shared_ptr<Persistence::IClocksDatabase> storage);
  static engine::Task<std::shared_ptr<IRealWorldClocks>> AsInterface(Plumvale2::Timer::TimerListener* listener,
                                                                     std::shared_ptr<Persistence::IClocksDatabase> storage);

  std::map<std::string, ClockInfo> clocks;
  std::shared_ptr<Persistence::IClocksDatabase> storage;
};

}  // namespace KorvixGames::Clock
