#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/task.h"
#include "foundation/global_timer.h"
#include "foundation/i_real_world_clocks.h"
#include "foundation/i_timer_system.h"
#include "foundation/timer_listener.h"

namespace Plumvale2::Timer {

// Keep it owned by a std::shared_ptr (Init needs it). The clock registry comes from a factory
// given at construction, so this folder does not depend on the database that stores the clocks
// (start-up passes KorvixGames::Clock::RealWorldClocks::CreateForGameDatabase).
//
// Master tick, once per frame: the entries present when the walk starts tick from the last added
// to the first (a replaced id keeps its place). An entry added during the walk, also under an id
// removed during it, first ticks in the next frame; one removed during the walk before its turn
// is skipped; one replaced before its turn ticks as the new entry; none ticks twice. The walk
// holds each entry while it ticks, so an action that removes its own entry still gets the
// catch-up runs due in that tick.
class TimerSystem final : public ITimerSystem, public std::enable_shared_from_this<TimerSystem> {
 public:
  using ClocksFactory =
      std::function<engine::Task<std::shared_ptr<KorvixGames::Clock::IRealWorldClocks>>(TimerListener* listener)>;

  explicit TimerSystem(ClocksFactory createClocks);

  void CreateRealWorldClock(const std::string& timerId, engine::DateTime startTime, engine::DateTime endTime) override;
  void CreateRealWorldClock(const std::string& timerId, int offsetInSeconds) override;
  void CreateRealWorldClocks(const std::vector<KorvixGames::Clock::ClockInfo>& clocks) override;
  std::optional<KorvixGames::Clock::ClockInfo> GetRealWorldClock(const std::string& timerId) override;
  void StopRealWorldClock(const std::string& timerId) override;

  void AddTimerEntry(const std::string& id, float delay, std::function<void()> callback,
                     float remainingTime) override;
  void RemoveTimerEntry(const std::string& id) override;
  std::shared_ptr<TimerEntry> GetTimerEntry(const std::string& id) override;

  engine::Task<void> Init(TimerListener* listener) override;
  void Reset() override;

  // The master tick; GlobalTimer calls it with the scaled frame time.
  void Tick(float deltaTime);

  // Null before Init has created it.
  GlobalTimer* GetGlobalTimer() const { return globalTimer.Get(); }

 private:
  // A place in the tick order. Replacing an id swaps the entry in its slot; removing it empties
  // the slot, which is how a walk under way knows to skip it.
  struct Slot {
    std::shared_ptr<TimerEntry> entry;
  };

  static engine::Task<void> Run(std::shared_ptr<TimerSystem> self, engine::Handle<TimerListener> listener);
  KorvixGames::Clock::IRealWorldClocks& Clocks() const;
  void RequireEntries() const;

  ClocksFactory createClocks;
  std::shared_ptr<KorvixGames::Clock::IRealWorldClocks> clocks;
  bool entriesCreated = false;
  // Insertion order, and the same slots by id.
  std::vector<std::shared_ptr<Slot>> timerEntries;
  std::unordered_map<std::string, std::shared_ptr<Slot>> slotsById;
  // Reused by every walk, so a tick allocates nothing once it has grown.
  std::vector<std::shared_ptr<Slot>> walkBuffer;
  engine::Handle<GlobalTimer> globalTimer;
};

}  // namespace Plumvale2::Timer
