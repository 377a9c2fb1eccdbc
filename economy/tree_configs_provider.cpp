/*
 * Reads the tree asset and the fruit folder into configuration objects. The tree asset comes
 * first, so a missing one is reported before a fruit file is opened. The checked fruits then go to
 * TreeConfig::FromJson, where a branch's ProductConfig name finds its fruit.
 */
#include "economy/tree_configs_provider.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/json_fields.h"
#include "engine/resources.h"

namespace Plumvale2::Tree {

TreeConfig TreeConfigsProvider::GetTreeConfig() const {
  const auto json = engine::Resources::LoadJson(kTreeConfigPath);
  if (!json)
    throw std::runtime_error(std::string("Could not load the tree configuration \"") + kTreeConfigPath +
                             "\": the asset is missing or malformed.");
  return TreeConfig::FromJson(*json, kTreeConfigPath, GetFruitsConfigs());
}

std::vector<std::shared_ptr<const BranchProductConfig>> TreeConfigsProvider::GetFruitsConfigs() {
  std::vector<std::shared_ptr<const BranchProductConfig>> fruits;
  // The path of the first file to claim each ProductId, so that the error can name both files.
  std::map<std::string, std::string> byProductId;
  for (const auto& [name, json] : engine::Resources::LoadAll(kFruitsConfigsPath)) {
    const std::string path = std::string(kFruitsConfigsPath) + "/" + name;
    auto fruit = std::make_shared<const BranchProductConfig>(BranchProductConfig::FromJson(json, name, path));
    // Two kinds sharing a credit would be counted as one fruit by every screen.
    const auto [other, fresh] = byProductId.emplace(fruit->ProductId, path);
    // emplace leaves an existing entry untouched, so other->second is still the earlier file's
    // path.
    if (!fresh)
      throw engine::JsonRecordError(path + ".ProductId: \"" + fruit->ProductId + "\" is also the ProductId of " +
                                    other->second);
    fruits.push_back(std::move(fruit));
  }
  return fruits;
}

}  // namespace Plumvale2::Tree
