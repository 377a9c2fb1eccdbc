#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Plumvale2::Tools::ObjectPool {

// One pooled template, by its registered template name.
struct ObjectPoolEntry {
  std::string Prefab;
  int PooledAmount = 20;  // copies made at start and kept by the clean-up
};

// The record "ObjectPoolConfig".
struct ObjectPoolConfig {
  static constexpr const char* kResourcePath = "ObjectPoolConfig";

  bool IsElasticPool = true;
  float CleanupTimeRate = 0.1f;  // seconds between two clean-up passes
  std::vector<ObjectPoolEntry> ObjectList;

  // Member by member; a wrong type, an entry without a template, a template listed twice, a
  // negative amount or a clean-up rate not above 0 throws engine::JsonRecordError naming the entry.
  static ObjectPoolConfig FromJson(const nlohmann::ordered_json& json);
  // Loads the record by resource path; a missing or malformed record throws.
  static ObjectPoolConfig Load();
};

}  // namespace Plumvale2::Tools::ObjectPool
