#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Replaces a file so that a reader (or the next run after a crash or power loss) sees either the
// old contents or the new, never a mix: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then renamed over the target.
class AtomicFile {
 public:
  // Creates missing parent folders. Returns false, with the reason logged as an error, when the
  // file could not be written; the old file is then left as it was and no temporary remains.
  static bool Write(const std::filesystem::path& path, std::string_view bytes);
};

}  // namespace engine
