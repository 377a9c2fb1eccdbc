/*
 * Records log lines through a hook attached for the object's lifetime, so a test can query them
 * afterwards. The hook runs on whichever thread logs, so the entries have their own mutex, which
 * the queries lock too.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {

// Collects log lines while alive; for tests that assert on what was logged.
class LogCapture {
 public:
  struct Entry {
    LogType type;
    std::string message;
  };

  LogCapture() {
    // The hook holds this object's address, which is why the class cannot be copied: a copy would
    // share the id and remove the original's hook.
    id_ = Log::AddHook([this](LogType type, const std::string& message) {
      std::lock_guard lock(mutex_);
      entries_.push_back({type, message});
    });
  }
  ~LogCapture() { Log::RemoveHook(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Returns a copy, so the caller can walk it while more lines arrive.
  std::vector<Entry> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  bool Contains(LogType type, const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
      if (e.type == type && e.message.find(fragment) != std::string::npos) return true;
    return false;
  }
  std::size_t Count(LogType type) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.type == type ? 1 : 0;
    return n;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  Log::HookId id_ = 0;
};

}  // namespace engine
