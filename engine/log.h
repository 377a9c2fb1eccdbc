#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

std::string_view LogTypeName(LogType type);

// The engine's log: every line goes to stderr, to the log file when one is set, and to every
// attached hook (a crash-report stand-in, a test capture). Safe to call from any thread.
class Log {
 public:
  using Hook = std::function<void(LogType, const std::string&)>;
  using HookId = std::uint64_t;

  static void Write(LogType type, std::string_view message);
  static void Info(std::string_view message) { Write(LogType::Log, message); }
  static void Warning(std::string_view message) { Write(LogType::Warning, message); }
  static void Error(std::string_view message) { Write(LogType::Error, message); }
  static void Exception(const std::exception& e) { Write(LogType::Exception, e.what()); }
  static void Assert(std::string_view message) { Write(LogType::Assert, message); }

  // Logs the exception in flight; call from inside a catch block.
  static void CurrentException();

  static HookId AddHook(Hook hook);
  static void RemoveHook(HookId id);

  // Empty path closes the file. Lines are appended.
  static void SetFile(const std::filesystem::path& path);
  static void SetStderrEnabled(bool enabled);
};

}  // namespace engine
