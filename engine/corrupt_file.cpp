/*
 * Moves an unreadable file to the first free name beside it and logs the outcome.
 */
#include "engine/corrupt_file.h"

#include <string>
#include <system_error>

#include "engine/log.h"

namespace engine {

bool CorruptFile::SetAside(const std::filesystem::path& file, std::string_view owner) {
  std::filesystem::path target = file.string() + ".corrupt";
  std::error_code ec;
  // With .corrupt and .corrupt.1 taken, the target becomes .corrupt.2. A failed check also ends
  // the loop.
  for (int n = 1; std::filesystem::exists(target, ec); ++n) target = file.string() + ".corrupt." + std::to_string(n);
  std::filesystem::rename(file, target, ec);
  if (ec) {
    Log::Error(std::string(owner) + ": cannot move " + file.string() + " aside: " + ec.message());
    return false;
  }
  Log::Error(std::string(owner) + ": kept the unreadable file as " + target.string());
  return true;
}

}  // namespace engine
