#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/analytics/crash_report_log.h"
#include "platform/analytics/json_lines_sink.h"

namespace platform {

// The crash-report log's stand-in: every call a JSON line of <persistent data>/platform/
// analytics/crash.jsonl, buffered (see JsonLinesSink). It never logs, so a log hook that feeds it
// cannot feed itself.
class LocalCrashReportLog final : public ICrashReportLog {
 public:
  explicit LocalCrashReportLog(std::size_t maxFileBytes = JsonLinesSink::kDefaultMaxFileBytes);

  void Log(const std::string& message) override;
  void LogException(const std::string& message) override;
  void SetUserId(const std::string& userId) override;

  const std::shared_ptr<JsonLinesSink>& Sink() const { return sink_; }

 private:
  std::shared_ptr<JsonLinesSink> sink_;
};

}  // namespace platform
