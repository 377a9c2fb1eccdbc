#pragma once

#include <string>
#include <unordered_map>

#include "foundation/i_logger.h"
#include "foundation/logger_config.h"

namespace KorvixGames {

// Writes through the engine log under a tag whose levels can be switched off, behind one global
// production switch. Immutable after construction, so any thread may call it.
class Logger final : public ILogger {
 public:
  // Throws std::invalid_argument when a tag name occurs twice in the configuration.
  explicit Logger(const LoggerConfig& config);

  using ILogger::Log;
  using ILogger::LogError;
  using ILogger::LogException;
  using ILogger::LogWarning;

  void Log(const std::string& tag, const std::string& message) const override;
  void LogWarning(const std::string& tag, const std::string& message) const override;
  void LogError(const std::string& tag, const std::string& message) const override;
  void LogException(const std::string& tag, const std::exception& exception) const override;

  // The framed text of an exception and its nested exceptions.
  static std::string FormatException(const std::exception& exception);

 private:
  enum class Level { Log, Warning, Error, Exception };
  bool Allows(const std::string& tag, Level level) const;

  std::unordered_map<std::string, ILoggerActiveTag> activeTags;
  bool logOnProductionEnvironment = false;
};

}  // namespace KorvixGames
