/*
 * Puts each call in a vector and in a JSON-lines file under one mutex, so both hold the calls in
 * the same order whichever threads they come from.
 */
#include "platform/call_log.h"

#include <system_error>

#include "engine/application.h"
#include "engine/log.h"

namespace platform {

CallLog::CallLog(std::string service) : folder_(engine::Application::PersistentDataPath() / "platform" / service) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  file_.open(folder_ / "calls.jsonl", std::ios::trunc);
  // The record is for people looking into a run; the service works without it.
  if (!file_) engine::Log::Warning("platform: cannot write " + (folder_ / "calls.jsonl").string());
}

void CallLog::Record(const std::string& call, nlohmann::json details) {
  nlohmann::json line = {{"call", call}};
  if (details.is_object()) line.update(details);
  const std::lock_guard lock(mutex_);
  // Written before the move below empties line, and flushed at once so the file can be read while
  // the log is open.
  if (file_) file_ << line.dump() << '\n' << std::flush;
  calls_.push_back(std::move(line));
}

std::vector<nlohmann::json> CallLog::Calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

}  // namespace platform
