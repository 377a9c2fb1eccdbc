#pragma once

#include <string>
#include <utility>
#include <vector>

namespace KorvixGames::Firebase {

// The JSON text assets directly in a resource folder, as (asset name, text), in file-name order
// so the order never depends on the file system. Unlike engine::Resources::LoadAll this keeps
// the texts, so a caller can refuse a malformed asset by name instead of losing it.
std::vector<std::pair<std::string, std::string>> LoadTextAssets(const std::string& folder);

}  // namespace KorvixGames::Firebase
