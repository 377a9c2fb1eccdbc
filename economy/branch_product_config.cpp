/*
 * Builds a fruit config from one JSON record: it copies the members over and then checks the
 * result, so a caller gets either a usable config or an exception.
 */
#include "economy/branch_product_config.h"

#include "engine/json_fields.h"

namespace Plumvale2::Tree {

BranchProductConfig BranchProductConfig::FromJson(const nlohmann::ordered_json& json, std::string name,
                                                  const std::string& recordName) {
  BranchProductConfig config;
  config.Name = std::move(name);
  const engine::JsonFields fields(json, recordName);
  fields.Read("ProductId", config.ProductId);
  fields.Read("ProductMultiplier", config.ProductMultiplier);
  fields.Read("BaseTime", config.BaseTime);
  fields.Read("TimeModifier", config.TimeModifier);
  fields.Read("AutoCollectTime", config.AutoCollectTime);
  fields.Read("ProductPrefab", config.ProductPrefab);
  fields.Read("icon", config.icon);
  fields.Read("iconBW", config.iconBW);
  // The checks look at the finished values, so a ProductId still empty or a BaseTime still 0 is
  // refused, whatever the record held.
  if (config.ProductId.empty()) fields.Fail("ProductId", "is required");
  // A zero cycle would make a fruit every frame.
  if (!(config.BaseTime > 0)) fields.Fail("BaseTime", "must be above 0 seconds");
  // Zero is accepted: the fruit's auto-collect then has no delay.
  if (config.AutoCollectTime < 0) fields.Fail("AutoCollectTime", "must not be negative");
  return config;
}

}  // namespace Plumvale2::Tree
