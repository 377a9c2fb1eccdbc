/*
 * Keeps named repeating timers and passes real-world clock calls on to a registry. Init awaits
 * that registry from the factory, then opens the timer table and makes a scene-surviving component
 * whose per-frame event drives Tick; until then, clock calls and entry lookups or changes throw.
 * The table is a vector for order and a map for lookup, sharing the same slots, so adding,
 * removing and resetting must keep the two in step, and Tick can notice changes through a slot it
 * already holds.
 */
#include "foundation/timer_system.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/game_object.h"
#include "engine/object.h"

namespace Plumvale2::Timer {

TimerSystem::TimerSystem(ClocksFactory createClocks) : createClocks(std::move(createClocks)) {
  // Tests the member through this-> because the parameter of the same name has just been moved
  // from.
  if (!this->createClocks) throw std::invalid_argument("TimerSystem: the clocks factory can not be empty");
}

KorvixGames::Clock::IRealWorldClocks& TimerSystem::Clocks() const {
  if (!clocks) throw std::logic_error("TimerSystem: clocks used before Init has completed");
  return *clocks;
}

void TimerSystem::RequireEntries() const {
  if (!entriesCreated) throw std::logic_error("TimerSystem: timer entries used before Init has completed");
}

void TimerSystem::CreateRealWorldClock(const std::string& timerId, engine::DateTime startTime,
                                       engine::DateTime endTime) {
  Clocks().SetClock(timerId, startTime, endTime);
}

void TimerSystem::CreateRealWorldClock(const std::string& timerId, int offsetInSeconds) {
  Clocks().SetClock(timerId, static_cast<double>(offsetInSeconds));
}

void TimerSystem::CreateRealWorldClocks(const std::vector<KorvixGames::Clock::ClockInfo>& clocks) {
  Clocks().SetClocks(clocks);
}

std::optional<KorvixGames::Clock::ClockInfo> TimerSystem::GetRealWorldClock(const std::string& timerId) {
  return Clocks().GetClock(timerId);
}

void TimerSystem::StopRealWorldClock(const std::string& timerId) { Clocks().RemoveClock(timerId); }

void TimerSystem::AddTimerEntry(const std::string& id, float delay, std::function<void()> callback,
                                float remainingTime) {
  RequireEntries();
  auto entry = std::make_shared<TimerEntry>(delay, std::move(callback), remainingTime);
  if (const auto found = slotsById.find(id); found != slotsById.end()) {
    found->second->entry = std::move(entry);
    return;
  }
  auto slot = std::make_shared<Slot>(Slot{std::move(entry)});
  timerEntries.push_back(slot);
  slotsById.emplace(id, std::move(slot));
}

void TimerSystem::RemoveTimerEntry(const std::string& id) {
  RequireEntries();
  const auto found = slotsById.find(id);
  if (found == slotsById.end()) return;
  const std::shared_ptr<Slot> slot = std::move(found->second);
  slotsById.erase(found);
  // A walk under way holds its own reference to this slot, so emptying it, not just erasing it, is
  // what makes the walk skip it.
  slot->entry.reset();
  timerEntries.erase(std::find(timerEntries.begin(), timerEntries.end(), slot));
}

std::shared_ptr<TimerEntry> TimerSystem::GetTimerEntry(const std::string& id) {
  RequireEntries();
  const auto found = slotsById.find(id);
  return found == slotsById.end() ? nullptr : found->second->entry;
}

void TimerSystem::Reset() {
  for (const auto& slot : timerEntries) slot->entry.reset();
  timerEntries.clear();
  slotsById.clear();
}

engine::Task<void> TimerSystem::Init(TimerListener* listener) {
  // shared_from_this throws std::bad_weak_ptr unless a std::shared_ptr owns the system; the
  // reference passed on keeps it alive while the clocks load.
  return Run(shared_from_this(), engine::Handle<TimerListener>(listener));
}

engine::Task<void> TimerSystem::Run(std::shared_ptr<TimerSystem> self, engine::Handle<TimerListener> listener) {
  auto created = self->createClocks(listener.Get());
  auto loaded = co_await std::move(created);
  if (!loaded) throw std::runtime_error("TimerSystem: the clocks factory gave no clock registry");
  self->clocks = std::move(loaded);

  self->Reset();
  // Set only after the clocks have loaded, so a failed load leaves the entry calls throwing.
  self->entriesCreated = true;

  engine::GameObject* holder = engine::GameObject::Create("GlobalTimerObject");
  if (holder == nullptr) throw std::runtime_error("TimerSystem: GlobalTimerObject can not be created without a runtime");
  engine::Object::DontDestroyOnLoad(holder);
  GlobalTimer* timer = holder->AddComponent<GlobalTimer>();
  self->globalTimer = timer;
  // The per-frame object outlives any single scene; it must not keep the timer system alive.
  std::weak_ptr<TimerSystem> weak = self;
  timer->OnUpdate.Add([weak](float deltaTime) {
    if (const auto system = weak.lock()) system->Tick(deltaTime);
  });
}

void TimerSystem::Tick(float deltaTime) {
  // A nested tick (an action ticking the system) finds the buffer taken and walks its own.
  struct Walk {
    std::vector<std::shared_ptr<Slot>> slots;
    std::vector<std::shared_ptr<Slot>>& home;
    ~Walk() {
      // Clearing drops the slot references but keeps the capacity, which then goes back for the
      // next tick, also when an action throws.
      slots.clear();
      home = std::move(slots);
    }
  } walk{std::move(walkBuffer), walkBuffer};
  // The copy is walked, so an action may grow or shrink timerEntries without invalidating the
  // iterators.
  walk.slots.assign(timerEntries.begin(), timerEntries.end());

  for (auto it = walk.slots.rbegin(); it != walk.slots.rend(); ++it) {
    // Held for the whole tick: the action may remove or replace this very entry.
    const std::shared_ptr<TimerEntry> entry = (*it)->entry;
    // Empty when the entry was removed earlier in this walk.
    if (entry) entry->Tick(deltaTime);
  }
}

}  // namespace Plumvale2::Timer
