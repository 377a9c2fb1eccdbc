/*
 * Defines the logging interface: an implementation supplies the string-tag functions, and the
 * non-virtual enum-tag overloads forward to them. Overriding a name in a derived class hides its
 * enum overload there, unless a using declaration brings it back.
 */
#pragma once

#include <exception>
#include <string>

#include "foundation/package_log_tags.h"

namespace KorvixGames {

class ILogger {
 public:
  virtual ~ILogger() = default;

  virtual void Log(const std::string& tag, const std::string& message) const = 0;
  virtual void LogWarning(const std::string& tag, const std::string& message) const = 0;
  virtual void LogError(const std::string& tag, const std::string& message) const = 0;
  virtual void LogException(const std::string& tag, const std::exception& exception) const = 0;

  // The std::string argument selects the virtual overload, so the call reaches the implementation
  // instead of returning here.
  void Log(PackageLogTags tag, const std::string& message) const { Log(std::string(PackageLogTagName(tag)), message); }
  void LogWarning(PackageLogTags tag, const std::string& message) const {
    LogWarning(std::string(PackageLogTagName(tag)), message);
  }
  void LogError(PackageLogTags tag, const std::string& message) const {
    LogError(std::string(PackageLogTagName(tag)), message);
  }
  void LogException(PackageLogTags tag, const std::exception& exception) const {
    LogException(std::string(PackageLogTagName(tag)), exception);
  }
};

}  // namespace KorvixGames
