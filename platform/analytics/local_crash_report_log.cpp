/*
 * Writes each crash-report call as a record whose "call" field names the method, so different
 * calls can share one file. The path is resolved at construction, so the persistent data path must
 * be set by then.
 */
#include "platform/analytics/local_crash_report_log.h"

#include "engine/application.h"

namespace platform {

LocalCrashReportLog::LocalCrashReportLog(std::size_t maxFileBytes)
    : sink_(std::make_shared<JsonLinesSink>(engine::Application::PersistentDataPath() / "platform" / "analytics" / "crash.jsonl",
                                            maxFileBytes)) {}

void LocalCrashReportLog::Log(const std::string& message) { sink_->Write({{"call", "Log"}, {"message", message}}); }

void LocalCrashReportLog::LogException(const std::string& message) {
  sink_->Write({{"call", "LogException"}, {"message", message}});
}

void LocalCrashReportLog::SetUserId(const std::string& userId) {
  sink_->Write({{"call", "SetUserId"}, {"userId", userId}});
}

}  // namespace platform
