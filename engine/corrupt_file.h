#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// A file of the player's that this version cannot read is moved out of the way rather than
// overwritten, so nothing in it is lost and the game can start afresh.
class CorruptFile {
 public:
  // Renames `file` to <file>.corrupt, or .corrupt.1, .corrupt.2, ... when earlier ones exist,
  // and logs as `owner` where it went or why it could not be moved. Returns whether it moved.
  static bool SetAside(const std::filesystem::path& file, std::string_view owner);
};

}  // namespace engine
