#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// What a stand-in service was asked: one JSON object per call ({"call": name, ...details}), kept
// in memory for tests and written as JSON lines to <persistent data>/platform/<service>/calls.jsonl,
// started afresh each run. Safe from any thread.
class CallLog {
 public:
  explicit CallLog(std::string service);
  CallLog(const CallLog&) = delete;
  CallLog& operator=(const CallLog&) = delete;

  void Record(const std::string& call, nlohmann::json details = nlohmann::json::object());
  std::vector<nlohmann::json> Calls() const;
  // The folder where this service keeps what a real one would keep between runs.
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::vector<nlohmann::json> calls_;
  std::ofstream file_;
};

}  // namespace platform
