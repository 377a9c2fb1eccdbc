#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Records and texts shipped with the game, found by resource path under Application::DataPath():
// "Configs/Tree/TreeConfig" is <DataPath>/Configs/Tree/TreeConfig.json. A path must be relative,
// use '/' only, have no "." or ".." parts and stay inside the data folder once symbolic links are
// followed; any other is refused with an error logged. Files are read on every call (no cache),
// so an edited file shows on the next load. Safe from any thread.
class Resources {
 public:
  // Missing gives nullopt quietly; malformed JSON (nesting past JsonText::kMaxDepth included) or
  // a refused path is logged and gives nullopt.
  static std::optional<nlohmann::ordered_json> LoadJson(std::string_view path);

  // A text asset: the first file found of <path>.json, <path>.txt, then <path> as it stands.
  static std::optional<std::string> LoadText(std::string_view path);

  // Every *.json directly in `folder` (not in subfolders), as (name without extension, record),
  // sorted by file name so the order never depends on the file system. A malformed file is
  // logged and left out. An empty folder path is the data folder itself; a missing folder is
  // empty.
  static std::vector<std::pair<std::string, nlohmann::ordered_json>> LoadAll(std::string_view folder);
};

}  // namespace engine
