/*
 * Keeps the newest log messages in memory, each with a rising id. Messages arrive through the log
 * hook or Add and land in one shared ring, and its mutex guards every read and write. Readers get
 * copies, so they can use the results without holding the lock.
 */
#include "qa/debug_console.h"

#include <algorithm>

namespace QAToolsPanel {

void DebugConsole::Ring::Add(std::size_t capacity, engine::LogType type, const std::string& message) {
  std::lock_guard lock(mutex);
  entries.push_back({nextId++, type, message});
  while (entries.size() > capacity) entries.pop_front();
}

DebugConsole::DebugConsole(std::size_t capacity)
    : capacity(std::max<std::size_t>(capacity, 1)), ring(std::make_shared<Ring>()) {
  // The hook captures the ring and not the console, so a call still running on another thread
  // during destruction writes to live memory. `this->capacity` is the member, at least 1; the bare
  // name would be the raw argument, which may be 0.
  hook = engine::Log::AddHook([ring = ring, capacity = this->capacity](engine::LogType type, const std::string& message) {
    ring->Add(capacity, type, message);
  });
}

DebugConsole::~DebugConsole() { engine::Log::RemoveHook(hook); }

void DebugConsole::Add(engine::LogType type, const std::string& message) { ring->Add(capacity, type, message); }

std::vector<DebugConsole::Entry> DebugConsole::Entries() const {
  std::lock_guard lock(ring->mutex);
  return {ring->entries.begin(), ring->entries.end()};
}

bool DebugConsole::Select(std::uint64_t id) {
  std::lock_guard lock(ring->mutex);
  const auto& entries = ring->entries;
  if (std::none_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; })) return false;
  ring->selected = id;
  return true;
}

void DebugConsole::ClearSelection() {
  std::lock_guard lock(ring->mutex);
  ring->selected.reset();
}

std::optional<DebugConsole::Entry> DebugConsole::Selected() const {
  std::lock_guard lock(ring->mutex);
  // Dropping an entry does not reset the selection. The id just stops matching, and as ids are not
  // reused it can't match a newer entry.
  if (!ring->selected) return std::nullopt;
  for (const Entry& e : ring->entries)
    if (e.id == *ring->selected) return e;
  return std::nullopt;
}

std::string DebugConsole::Text(const std::vector<engine::LogType>& types) const {
  std::lock_guard lock(ring->mutex);
  std::string out;
  for (const Entry& e : ring->entries) {
    if (std::find(types.begin(), types.end(), e.type) == types.end()) continue;
    if (!out.empty()) out += '\n';
    out += e.message;
  }
  return out;
}

}  // namespace QAToolsPanel
