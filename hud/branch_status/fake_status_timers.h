/*
 * Stands in for the timer system by keeping clocks and timer entries in two public maps, so a test
 * can set up or inspect either one directly. The maps are independent: an id may be in both, and
 * removing it from one leaves the other alone.
 */
#pragma once

// Test double (header only, so it stays out of the library).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/task.h"
#include "foundation/clock_info.h"
#include "foundation/i_timer_system.h"
#include "foundation/timer_entry.h"

namespace plumtest {

// Timer entries and wall-clock clocks kept in maps; nothing ticks unless the test says so.
class FakeStatusTimers : public Plumvale2::Timer::ITimerSystem {
 public:
  // A clock with the same id is replaced, not kept.
  void CreateRealWorldClock(const std::string& id, engine::DateTime start, engine::DateTime end) override {
    clocks.insert_or_assign(id, KorvixGames::Clock::ClockInfo(id, start, end));
  }
  // Stores nothing, so a later lookup does not find a clock through this overload.
  void CreateRealWorldClock(const std::string&, int) override {}
  void CreateRealWorldClocks(const std::vector<KorvixGames::Clock::ClockInfo>& all) override {
    for (const auto& clock : all) clocks.insert_or_assign(clock.Id(), clock);
  }
  std::optional<KorvixGames::Clock::ClockInfo> GetRealWorldClock(const std::string& id) override {
    auto it = clocks.find(id);
    if (it == clocks.end()) return std::nullopt;
    return it->second;
  }
  void StopRealWorldClock(const std::string& id) override { clocks.erase(id); }
  // Replaces an entry of the same id; whoever still holds the old shared pointer keeps the old
  // entry.
  void AddTimerEntry(const std::string& id, float delay, std::function<void()> callback, float remaining) override {
    entries[id] = std::make_shared<Plumvale2::Timer::TimerEntry>(delay, std::move(callback), remaining);
  }
  void RemoveTimerEntry(const std::string& id) override { entries.erase(id); }
  // Null for an unknown id; the entry is shared, so changes made through it are seen in the map.
  std::shared_ptr<Plumvale2::Timer::TimerEntry> GetTimerEntry(const std::string& id) override {
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : it->second;
  }
  engine::Task<void> Init(Plumvale2::Timer::TimerListener*) override { co_return; }
  // Drops the timer entries only; the clocks survive a reset.
  void Reset() override { entries.clear(); }

  std::map<std::string, std::shared_ptr<Plumvale2::Timer::TimerEntry>> entries;
  std::map<std::string, KorvixGames::Clock::ClockInfo> clocks;
};

}  // namespace plumtest
