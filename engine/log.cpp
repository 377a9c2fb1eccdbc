/*
 * Sends each log line to stderr, the log file and the attached hooks. One shared state, guarded by
 * one mutex, holds the settings, the open file and the hook list. Write prints under the lock but
 * calls a copy of the hooks after releasing it.
 */
#include "engine/log.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<Log::HookId, Log::Hook>> hooks;
  Log::HookId nextId = 1;
  std::ofstream file;
  bool toStderr = true;
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
    case LogType::Assert: return "Assert";
  }
  return "Log";
}

void Log::Write(LogType type, std::string_view message) {
  auto& s = State();
  std::vector<Hook> hooks;
  {
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
      std::cerr << '[' << LogTypeName(type) << "] " << message << '\n';
    }
    if (s.file.is_open()) {
      s.file << '[' << LogTypeName(type) << "] " << message << '\n';
      // Flushed line by line, so lines already written are not left in the stream's buffer if the
      // process dies.
      s.file.flush();
    }
    hooks.reserve(s.hooks.size());
    for (auto& [id, hook] : s.hooks) hooks.push_back(hook);
  }
  // Hooks run outside the lock so that a hook may log or remove itself.
  const std::string text(message);
  // Hooks run on the writing thread, and several threads may be in the same hook at once. A hook
  // removed after the copy was taken still gets this message.
  for (auto& hook : hooks) hook(type, text);
}

// Rethrows to recover the exception's type. With no exception being handled, the bare throw ends
// the program through std::terminate.
void Log::CurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    Exception(e);
  } catch (...) {
    Write(LogType::Exception, "unknown exception");
  }
}

Log::HookId Log::AddHook(Hook hook) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and are not reused, so 0 can stand for no hook.
  const HookId id = s.nextId++;
  s.hooks.emplace_back(id, std::move(hook));
  return id;
}

void Log::RemoveHook(HookId id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.hooks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetFile(const std::filesystem::path& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return;
  // Cleared so that an error left by an earlier call is not reported as the reason this open
  // failed.
  errno = 0;
  s.file.open(path, std::ios::app);
  if (!s.file.is_open()) {
    // Said on stderr even when stderr logging is off: no log file would ever show it.
    const int error = errno;
    // Written straight to stderr, because Log::Error would try to lock the mutex this function
    // already holds.
    std::cerr << "[Error] Log: cannot open the log file " << path.string()
              << (error != 0 ? ": " + std::error_code(error, std::generic_category()).message() : std::string())
              << "; logging goes on without it\n";
  }
}

void Log::SetStderrEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

}  // namespace engine
