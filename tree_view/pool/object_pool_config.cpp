/*
 * Turns the pool's JSON record into a checked ObjectPoolConfig. Load fetches the record by its
 * resource path and hands it to FromJson, which checks the clean-up rate first and then the
 * entries in list order. The first failed check ends the reading with an error, so callers get a
 * complete configuration or none.
 */
#include "tree_view/pool/object_pool_config.h"

#include <set>

#include "engine/json_fields.h"
#include "engine/resources.h"

namespace Plumvale2::Tools::ObjectPool {

using Json = nlohmann::ordered_json;
using Fields = engine::JsonFields<Json>;

ObjectPoolConfig ObjectPoolConfig::FromJson(const Json& json) {
  ObjectPoolConfig config;
  const Fields fields(json, kResourcePath);
  fields.Read("IsElasticPool", config.IsElasticPool);
  fields.Read("CleanupTimeRate", config.CleanupTimeRate);
  // Negated so that NaN, for which every comparison is false, is refused as well.
  if (!(config.CleanupTimeRate > 0))
    fields.Fail("CleanupTimeRate", "must be above 0, found " + std::to_string(config.CleanupTimeRate));
  std::set<std::string> seen;
  fields.ReadArray("ObjectList", config.ObjectList, [&](const Json& element, const std::string& name) {
    ObjectPoolEntry entry;
    const Fields entryFields(element, name);
    entryFields.Read("Prefab", entry.Prefab);
    entryFields.Read("PooledAmount", entry.PooledAmount);
    if (entry.Prefab.empty()) entryFields.Fail("Prefab", "names no template");
    if (entry.PooledAmount < 0)
      entryFields.Fail("PooledAmount", "must not be negative, found " + std::to_string(entry.PooledAmount) +
                                           " for '" + entry.Prefab + "'");
    // insert reports false for a name already seen: with A, B, A the entry at index 2 fails.
    if (!seen.insert(entry.Prefab).second) entryFields.Fail("Prefab", "'" + entry.Prefab + "' is listed twice");
    return entry;
  });
  return config;
}

ObjectPoolConfig ObjectPoolConfig::Load() {
  const auto json = engine::Resources::LoadJson(kResourcePath);
  if (!json) throw engine::JsonRecordError(std::string("Could not load ") + kResourcePath);
  return FromJson(*json);
}

}  // namespace Plumvale2::Tools::ObjectPool
