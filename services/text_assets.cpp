/*
 * Collects the stems of the .json files directly in a folder, sorts them, then loads each through
 * the resource system by its extensionless name. A folder that cannot be opened yields an empty
 * result, since the error code ends the loop instead of throwing.
 */
#include "services/text_assets.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/application.h"
#include "engine/resources.h"

namespace KorvixGames::Firebase {

std::vector<std::pair<std::string, std::string>> LoadTextAssets(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(engine::Application::DataPath() / folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".json") names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::pair<std::string, std::string>> assets;
  // A name whose text cannot be loaded is left out of the result.
  for (const auto& name : names) {
    // Through Resources, so its path checks apply.
    if (auto text = engine::Resources::LoadText(folder + "/" + name)) assets.emplace_back(name, std::move(*text));
  }
  return assets;
}

}  // namespace KorvixGames::Firebase
