#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::testing {

// Every line of a JSON-lines file (none when it does not exist).
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The lines of one call ({"call": name, ...}), in order.
inline std::vector<nlohmann::json> CallsNamed(const std::vector<nlohmann::json>& lines, const std::string& call) {
  std::vector<nlohmann::json> found;
  for (const auto& line : lines)
    if (line.value("call", "") == call) found.push_back(line);
  return found;
}

// The bytes of every file under `folder`, for scans of what a run left on disk.
inline std::string ReadEveryFile(const std::filesystem::path& folder) {
  std::string all;
  if (!std::filesystem::exists(folder)) return all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    all += bytes.str();
  }
  return all;
}

}  // namespace platform::testing
