/*
 * Gathers candidates from both the file and the folder before counting them, so one of each is as
 * much an error as two in the folder.
 */
#include "storage/resources_credits_config_provider.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources.h"

namespace KorvixGames {

const CreditConfig& ResourcesCreditsConfigProvider::GetCreditsConfig() {
  // Filled after a successful load; a call that threw leaves it empty, and the next call searches
  // again.
  if (config) return *config;
  std::vector<CreditConfig> found;
  if (auto json = engine::Resources::LoadJson(kResourcePath)) found.push_back(CreditConfig::FromJson(*json, kResourcePath));
  for (const auto& [name, json] : engine::Resources::LoadAll(kResourcePath))
    found.push_back(CreditConfig::FromJson(json, std::string(kResourcePath) + "/" + name));
  if (found.empty())
    throw std::runtime_error("Could not find any CreditConfig. Create a config asset at the resources folder.");
  if (found.size() > 1) throw std::runtime_error("Multiple CreditConfig files found. Please remove exceeding configs.");
  config = std::move(found.front());
  return *config;
}

}  // namespace KorvixGames
