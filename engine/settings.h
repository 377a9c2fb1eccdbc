#pragma once

#include <optional>
#include <string>

namespace engine {

// Secrets and per-machine settings read at run time: the environment variable
// PLUMVALE_<NAME IN UPPER CASE> wins, else the member of <ConfigPath>/settings.json. Values are
// never logged; only the names are. A settings file that is not a JSON object is ignored; one
// nested deeper than JsonText::kMaxDepth is also moved aside as settings.json.corrupt.
class Settings {
 public:
  static std::optional<std::string> Get(const std::string& name);
  // Re-reads the settings file at the next Get (tests, or after the player edits it).
  static void Reload();
};

}  // namespace engine
