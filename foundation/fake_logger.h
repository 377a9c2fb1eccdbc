/*
 * Records log calls in memory so that a test can inspect them afterwards. The string-tag overrides
 * append to one shared vector in call order. The enum-tag overloads, which the using declarations
 * keep visible beside the overrides, turn their tag into a string and so end in the same vector.
 */
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "foundation/i_logger.h"

namespace plumtest {

// Test double: keeps every line with its level and tag.
class FakeLogger final : public KorvixGames::ILogger {
 public:
  enum class Level { Log, Warning, Error, Exception };
  struct Line {
    Level level;
    std::string tag;
    std::string message;
    bool operator==(const Line&) const = default;
  };

  using KorvixGames::ILogger::Log;
  using KorvixGames::ILogger::LogError;
  using KorvixGames::ILogger::LogException;
  using KorvixGames::ILogger::LogWarning;

  void Log(const std::string& tag, const std::string& message) const override {
    lines.push_back({Level::Log, tag, message});
  }
  void LogWarning(const std::string& tag, const std::string& message) const override {
    lines.push_back({Level::Warning, tag, message});
  }
  void LogError(const std::string& tag, const std::string& message) const override {
    lines.push_back({Level::Error, tag, message});
  }
  void LogException(const std::string& tag, const std::exception& exception) const override {
    // Only the text of what() is kept, so the entry stays valid after the exception is gone.
    lines.push_back({Level::Exception, tag, exception.what()});
  }

  // Mutable because the logging functions are const in the interface yet must append here.
  mutable std::vector<Line> lines;
};

}  // namespace plumtest
