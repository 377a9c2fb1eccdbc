#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"

namespace QAToolsPanel {

// The in-game debug console: the latest log entries in a bounded ring, fed by a log hook that
// any thread may call, and the entry a tester selected on its QA page.
class DebugConsole {
 public:
  static constexpr const char* kCategory = "Debug Console";
  static constexpr std::size_t kDefaultCapacity = 2000;

  struct Entry {
    std::uint64_t id = 0;  // grows by one per entry, never reused
    engine::LogType type = engine::LogType::Log;
    std::string message;
  };

  explicit DebugConsole(std::size_t capacity = kDefaultCapacity);
  ~DebugConsole();
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;

  void Add(engine::LogType type, const std::string& message);
  // Oldest first.
  std::vector<Entry> Entries() const;
  std::size_t Capacity() const { return capacity; }

  // Selects an entry still held; false (selection unchanged) otherwise.
  bool Select(std::uint64_t id);
  void ClearSelection();
  // The selected entry while the ring still holds it.
  std::optional<Entry> Selected() const;

  // The messages of the entries whose kind is one of `types`, one per line, oldest first.
  std::string Text(const std::vector<engine::LogType>& types) const;

 private:
  // Shared with the log hook, which another thread may be running while the console goes away.
  struct Ring {
    std::mutex mutex;
    std::deque<Entry> entries;
    std::uint64_t nextId = 1;
    std::optional<std::uint64_t> selected;
    void Add(std::size_t capacity, engine::LogType type, const std::string& message);
  };
  const std::size_t capacity;
  std::shared_ptr<Ring> ring;
  engine::Log::HookId hook = 0;
};

}  // namespace QAToolsPanel
