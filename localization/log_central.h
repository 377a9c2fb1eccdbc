#pragma once

#include <functional>
#include <string>
#include <vector>

namespace KorvixGames::VellumLocalization {

// The localization library's error sink. The game keeps it silent: every message is dropped.
// Tests may listen to what would have been reported.
class LogCentral {
 public:
  using Sink = std::function<void(const std::string& message)>;

  LogCentral() = delete;

  // `message` is a composite format filled with `args` ("{0}" is the first).
  static void LogError(const std::string& message, const std::vector<std::string>& args = {});

  // Receives each message, formatted; an empty sink drops them again.
  static void SetSinkForTests(Sink sink);
};

}  // namespace KorvixGames::VellumLocalization
