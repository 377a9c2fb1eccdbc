#pragma once

#include <exception>
#include <functional>
#include <string>

namespace KorvixGames::Database {

// Where the database worker reports its errors. The crash-report service installs its sink at
// start-up; until then (and in tests) the text goes to the engine log at error level.
class CrashReportLog {
 public:
  using Sink = std::function<void(const std::string&)>;

  // Safe from any thread.
  static void Write(const std::string& text);
  // An empty sink restores the engine log.
  static void SetSink(Sink sink);

  // The error's message followed by the message of each error nested in it, one per line.
  static std::string Describe(const std::exception& error);
  static std::string Describe(std::exception_ptr error);
};

}  // namespace KorvixGames::Database
