/*
 * Sends error text to the installed sink, or to the engine log when there is none, and flattens
 * nested exceptions into readable text. The sink is shared by all threads behind one mutex.
 */
#include "storage/crash_report_log.h"

#include <memory>
#include <mutex>

#include "engine/log.h"

namespace KorvixGames::Database {
namespace {

std::mutex gMutex;
std::shared_ptr<const CrashReportLog::Sink> gSink;

// Recurses one level per nested exception and stops when nothing is nested; a nested object that
// is no std::exception ends the chain.
void AppendNested(const std::exception& error, std::string& text) {
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& inner) {
    text += "\n  caused by: ";
    text += inner.what();
    AppendNested(inner, text);
  } catch (...) {
    text += "\n  caused by: unknown error";
  }
}

}  // namespace

void CrashReportLog::Write(const std::string& text) {
  std::shared_ptr<const Sink> sink;
  {
    std::lock_guard lock(gMutex);
    // Only the pointer is copied under the lock. The sink runs outside it, so it may call Write or
    // SetSink itself, and a sink replaced meanwhile lives until its call returns.
    sink = gSink;
  }
  if (sink) {
    (*sink)(text);
  } else {
    engine::Log::Error(text);
  }
}

void CrashReportLog::SetSink(Sink sink) {
  std::lock_guard lock(gMutex);
  gSink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
}

std::string CrashReportLog::Describe(const std::exception& error) {
  std::string text = error.what();
  AppendNested(error, text);
  return text;
}

// The pointer must hold an exception, since rethrowing a null one is undefined.
std::string CrashReportLog::Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return Describe(e);
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace KorvixGames::Database
