#pragma once

#include <string>

namespace platform {

// The outside crash-report log: log lines and non-fatal exceptions that reach the developers with
// the next report. Any thread.
class ICrashReportLog {
 public:
  virtual ~ICrashReportLog() = default;

  virtual void Log(const std::string& message) = 0;
  // A non-fatal exception whose message is `message` (the stack trace where it was logged).
  virtual void LogException(const std::string& message) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
};

}  // namespace platform
