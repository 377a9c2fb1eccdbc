#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What a stand-in keeps between runs, in one file: written atomically, and set aside rather than
// lost when it cannot be read.
class StateFile {
 public:
  explicit StateFile(std::filesystem::path path) : path_(std::move(path)) {}

  // The bytes, or none when there is no file.
  std::optional<std::string> Read() const;
  // False, with the reason logged, when the file could not be written; the old one stays.
  bool Write(std::string_view bytes) const;
  // For a file that could not be read: renamed to "<name>.corrupt" for a person to look at, with
  // an error naming `why`.
  void MoveAside(const std::string& why) const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform
