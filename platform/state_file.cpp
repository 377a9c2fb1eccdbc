/*
 * Reads, replaces and sets aside one file of raw bytes at path_ without interpreting them; the
 * caller judges the content and calls MoveAside when it makes no sense.
 */
#include "platform/state_file.h"

#include <cstdio>
#include <system_error>

#include "engine/atomic_file.h"
#include "engine/log.h"

namespace platform {

std::optional<std::string> StateFile::Read() const {
  std::FILE* file = std::fopen(path_.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, read);
  std::fclose(file);
  // An empty file gives an empty string, not nullopt.
  return bytes;
}

bool StateFile::Write(std::string_view bytes) const { return engine::AtomicFile::Write(path_, bytes); }

void StateFile::MoveAside(const std::string& why) const {
  std::error_code error;
  auto aside = path_;
  // Appended without a separator: "a.json" becomes "a.json.corrupt" in the same folder.
  aside += ".corrupt";
  std::filesystem::rename(path_, aside, error);
  engine::Log::Error("platform: " + path_.filename().string() + " could not be read (" + why + "); moved aside to " +
                     aside.filename().string());
}

}  // namespace platform
