/*
 * Keeps start and end times by id in a map that answers lookups without touching storage. Creation
 * runs from a factory into Build, which subscribes the shutdown save, fills the map from storage
 * and then hands the registry out. After that a set changes the map first and passes the whole of
 * it to storage.
 */
#include "storage/real_world_clocks.h"

#include <stdexcept>
#include <utility>

#include "engine/log.h"
#include "engine/utc_clock.h"
#include "foundation/game_services.h"
#include "storage/clocks_database.h"
#include "storage/i_database.h"

namespace KorvixGames::Clock {

RealWorldClocks::RealWorldClocks(PassKey, std::shared_ptr<Persistence::IClocksDatabase> storage)
    : storage(std::move(storage)) {
  if (!this->storage) throw std::invalid_argument("RealWorldClocks: storage can not be null");
}

// Turns the raw listener pointer into a Handle before Build starts, so the suspended coroutine
// holds no raw pointer.
engine::Task<std::shared_ptr<RealWorldClocks>> RealWorldClocks::Create(
    Plumvale2::Timer::TimerListener* listener, std::shared_ptr<Persistence::IClocksDatabase> storage) {
  return Build(engine::Handle<Plumvale2::Timer::TimerListener>(listener), std::move(storage));
}

engine::Task<std::shared_ptr<RealWorldClocks>> RealWorldClocks::Build(
    engine::Handle<Plumvale2::Timer::TimerListener> listener, std::shared_ptr<Persistence::IClocksDatabase> storage) {
  auto registry = std::make_shared<RealWorldClocks>(PassKey{}, std::move(storage));
  if (auto* owner = listener.Get()) {
    // The callback holds a weak reference, so the subscription does not keep the registry alive;
    // once it is gone, shutdown saves nothing.
    std::weak_ptr<RealWorldClocks> weak = registry;
    owner->OnShutdown.Add([weak] {
      if (const auto clocks = weak.lock()) clocks->SaveClocks();
    });
  }
  auto load = registry->storage->Load();
  // Replaces the map wholesale, which loses no set clock because no caller has the registry before
  // co_return.
  registry->clocks = co_await std::move(load);
  co_return registry;
}

engine::Task<std::shared_ptr<IRealWorldClocks>> RealWorldClocks::CreateForGameDatabase(
    Plumvale2::Timer::TimerListener* listener) {
  auto database = ServiceLocator::GameServices::GetService<Database::IDatabase>();
  if (!database) {
    // Returned as a faulted task, not thrown, so the caller meets this failure the same way as a
    // failed load.
    return engine::Task<std::shared_ptr<IRealWorldClocks>>::FromException(std::make_exception_ptr(
        std::logic_error("RealWorldClocks: the game database must be registered before the clocks are created")));
  }
  return AsInterface(listener, std::make_shared<Persistence::ClocksDatabase>(std::move(database)));
}

engine::Task<std::shared_ptr<IRealWorldClocks>> RealWorldClocks::AsInterface(
    Plumvale2::Timer::TimerListener* listener, std::shared_ptr<Persistence::IClocksDatabase> storage) {
  // Create subscribes to the listener before its first wait, so the pointer is not kept.
  auto create = Create(listener, std::move(storage));
  // A task of the concrete pointer is not a task of the interface pointer, so the result is
  // awaited and converted here.
  std::shared_ptr<IRealWorldClocks> registry = co_await std::move(create);
  co_return registry;
}

ClockInfo RealWorldClocks::SetClock(const std::string& id, engine::DateTime startTime, engine::DateTime endTime) {
  ClockInfo clock(id, startTime, endTime);
  clocks.insert_or_assign(id, clock);
  SaveClocks();
  return clock;
}

ClockInfo RealWorldClocks::SetClock(const std::string& id, double offsetInSeconds) {
  // One reading serves both ends, so the cycle equals the offset: 60 seconds set at 23:59:30 ends
  // at 00:00:30.
  const engine::DateTime now = engine::UtcClock::Now();
  return SetClock(id, now, now.AddSeconds(offsetInSeconds));
}

void RealWorldClocks::SetClocks(const std::vector<ClockInfo>& batch) {
  if (batch.empty()) return;
  // When an id repeats in the batch the last entry wins, and the one save below covers the whole
  // batch.
  for (const auto& clock : batch) clocks.insert_or_assign(clock.Id(), clock);
  SaveClocks();
}

std::optional<ClockInfo> RealWorldClocks::GetClock(const std::string& id) const {
  const auto found = clocks.find(id);
  if (found == clocks.end()) {
    engine::Log::Info("Cant get unknown clock: " + id);
    return std::nullopt;
  }
  return found->second;
}

void RealWorldClocks::RemoveClock(const std::string& id) {
  if (clocks.erase(id) == 0) {
    engine::Log::Info("Cant remove unknown clock: " + id);
  }
  // Saving never deletes a row, and the clocks left were written when they were set, so a removal
  // has nothing to write; rewriting them made every start-up quadratic in its clocks.
}

void RealWorldClocks::SaveClocks() { storage->SaveClocks(clocks); }

}  // namespace KorvixGames::Clock
