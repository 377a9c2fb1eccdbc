/*
 * Reads the tree asset in one pass and stops at the first error. TreeReader works downwards from
 * the tree to tiers, stages, trunks and slots, passing along a path that grows with each level and
 * gains the record's name where there is one, so a message locates its record. Fruits are indexed
 * first, then branches, then tiers, because each step looks up names that the one before has
 * registered. The sets of names and placements live in the reader and span the whole tree, which
 * is how duplicates in different tiers are found.
 */
#include "economy/tree_config.h"

#include <map>
#include <set>
#include <utility>

#include "engine/json_fields.h"

namespace Plumvale2::Tree {
namespace {

using Json = nlohmann::ordered_json;
using Fields = engine::JsonFields<Json>;

// How a member was written, for messages.
std::string Shown(const Fields& fields, const char* member) {
  // Prints the value as JSON, so a number gives "is 0.9" and a string keeps its quotes. A missing
  // member is told apart from one that was written with the default value.
  return fields.Has(member) ? "is " + fields.At(member).dump() : "is missing";
}

// The caller does the comparison and passes the result as `ok`; `bound` is only text for the
// message, so the two must be kept in step by hand.
void RequireAbove(const Fields& fields, bool ok, const char* member, const char* bound) {
  if (!ok) fields.Fail(member, std::string("must be above ") + bound + ", " + Shown(fields, member));
}

// A coefficient must grow the cost also in the single precision the formulas use.
void RequireCoefficient(const Fields& fields, double coefficient) {
  // 1.00000001 is above 1 as a double, but floats just above 1 are about 0.00000012 apart, so it
  // rounds to 1.0f and is refused.
  RequireAbove(fields, coefficient > 1.0 && static_cast<float>(coefficient) > 1.0f, "UpgradeCoefficient", "1");
}

// Reads a required Name and returns the record's label with it, so every later message says
// which asset it is about.
std::string NamedLabel(const Json& json, const std::string& path, std::string& name) {
  // Uses the bare path, since the name is not known yet: a missing name is reported as
  // "...BranchConfigs[0].Name", while later errors in a named record read "...BranchConfigs[0]
  // "B1".TimeRate".
  const Fields fields(json, path);
  fields.Read("Name", name);
  if (name.empty()) fields.Fail("Name", "is required");
  return path + " \"" + name + "\"";
}

// Good for a single Read: the names and placements it collects are not reset, so a second Read
// would report the first tree's names as duplicates.
class TreeReader {
 public:
  explicit TreeReader(const std::vector<std::shared_ptr<const BranchProductConfig>>& fruits) {
    // emplace keeps the first entry, so of two fruits with the same name the later one is ignored.
    for (const auto& fruit : fruits) fruits_.emplace(fruit->Name, fruit);
  }

  TreeConfig Read(const Json& json, const std::string& assetPath) {
    TreeConfig config;
    // "Configs/Tree/TreeConfig" gives "TreeConfig". Without a slash rfind returns npos, and npos +
    // 1 wraps to 0, so the whole path is the name.
    config.Name = assetPath.substr(assetPath.rfind('/') + 1);
    const Fields fields(json, assetPath);
    if (!fields.Has("MoneyCollectorConfig")) fields.Fail("MoneyCollectorConfig", "is required");
    config.MoneyCollectorConfig = ReadMoneyCollector(fields.At("MoneyCollectorConfig"), assetPath + ".MoneyCollectorConfig");
    // Must come before the tiers: ReadSlot resolves its names against the branches registered
    // here. The order of the members in the asset does not matter.
    fields.ReadArray("BranchConfigs", config.BranchConfigs,
                     [this](const Json& element, const std::string& path) { return ReadBranch(element, path); });
    fields.ReadArray("Tiers", config.Tiers, [this](const Json& element, const std::string& path) { return ReadTier(element, path); });
    if (config.Tiers.empty()) fields.Fail("Tiers", "needs at least one tier");
    return config;
  }

 private:
  MoneyCollectorConfig ReadMoneyCollector(const Json& json, const std::string& path) {
    MoneyCollectorConfig config;
    // NamedLabel also fills config.Name; the same pattern is used for branches, tiers and stages.
    const Fields fields(json, NamedLabel(json, path, config.Name));
    fields.Read("BaseCollectValue", config.BaseCollectValue);
    fields.Read("BaseCost", config.BaseCost);
    fields.Read("UpgradeCoefficient", config.UpgradeCoefficient);
    // A touch that takes nothing would leave the player nothing to collect with.
    RequireAbove(fields, config.BaseCollectValue > 0, "BaseCollectValue", "0");
    RequireAbove(fields, config.BaseCost > 0, "BaseCost", "0");
    RequireCoefficient(fields, config.UpgradeCoefficient);
    return config;
  }

  std::shared_ptr<const BranchConfig> ReadBranch(const Json& json, const std::string& path) {
    auto config = std::make_shared<BranchConfig>();
    const Fields fields(json, NamedLabel(json, path, config->Name));
    if (branches_.contains(config->Name)) fields.Fail("Name", "is used by another branch config");
    fields.Read("BaseCost", config->BaseCost);
    fields.Read("UpgradeCoefficient", config->UpgradeCoefficient);
    fields.Read("BaseProfit", config->BaseProfit);
    fields.Read("TimeRate", config->TimeRate);
    fields.Read("MinHitsToDropProducts", config->MinHitsToDropProducts);
    fields.Read("VisualProductsCapacity", config->VisualProductsCapacity);
    fields.Read("ProfitFeedbackPrefab", config->ProfitFeedbackPrefab);
    fields.Read("StatusBarPrefab", config->StatusBarPrefab);
    fields.Read("RankLevelToUnlock", config->RankLevelToUnlock);
    std::string fruit;
    fields.Read("ProductConfig", fruit);
    if (fruit.empty()) fields.Fail("ProductConfig", "is required");
    const auto found = fruits_.find(fruit);
    if (found == fruits_.end()) fields.Fail("ProductConfig", "names no fruit config: \"" + fruit + "\"");
    config->ProductConfig = found->second;
    // The cost formulas divide by the base cost.
    RequireAbove(fields, config->BaseCost > 0, "BaseCost", "0");
    RequireCoefficient(fields, config->UpgradeCoefficient);
    // Zero is allowed here, unlike for the cost and the time rate.
    if (config->BaseProfit < 0) fields.Fail("BaseProfit", "must not be negative, " + Shown(fields, "BaseProfit"));
    RequireAbove(fields, config->TimeRate > 0, "TimeRate", "0 seconds");
    // Registered only once every check has passed. The map and the returned list share one object,
    // and so do the slots that name it later.
    branches_.emplace(config->Name, config);
    return config;
  }

  TierConfig ReadTier(const Json& json, const std::string& path) {
    TierConfig config;
    const Fields fields(json, NamedLabel(json, path, config.Name));
    // insert reports false in `second` when the name was already there, so the check and the
    // registration are one step.
    if (!tierNames_.insert(config.Name).second) fields.Fail("Name", "is used by another tier");
    // Has to be read before the stages, because the callback below compares each index with it.
    // Its range is checked only after them, when their number is known.
    fields.Read("MaxStagesAmount", config.MaxStagesAmount);
    int index = 0;
    fields.ReadArray("Stages", config.Stages, [&](const Json& element, const std::string& stagePath) {
      // With MaxStagesAmount 1 and two stages, stage 0 is used and stage 1 is not. The unused
      // stage is still read and validated in full, except for the placement check in ReadSlot.
      const int stageIndex = index++;
      return ReadStage(element, stagePath, stageIndex, stageIndex < config.MaxStagesAmount);
    });
    if (config.MaxStagesAmount < 1 || config.MaxStagesAmount > static_cast<int>(config.Stages.size()))
      fields.Fail("MaxStagesAmount", "must be between 1 and the " + std::to_string(config.Stages.size()) +
                                         " stages, " + Shown(fields, "MaxStagesAmount"));
    return config;
  }

  // `used`: the loader builds this stage, so its branches take part in play.
  StageConfig ReadStage(const Json& json, const std::string& path, int stageIndex, bool used) {
    StageConfig config;
    const Fields fields(json, NamedLabel(json, path, config.Name));
    // The set is shared by all tiers, so a stage name may not recur in another tier either.
    if (!stageNames_.insert(config.Name).second) fields.Fail("Name", "is used by another stage");
    fields.Read("Root", config.Root);
    fields.Read("MaxLevel", config.MaxLevel);
    if (config.MaxLevel < 0) fields.Fail("MaxLevel", "must not be negative, " + Shown(fields, "MaxLevel"));
    // Without a TreeTop the config keeps its defaults: a fixed profit of 0, which pays nothing on
    // touch.
    if (fields.Has("TreeTop")) config.TreeTop = ReadTop(fields.At("TreeTop"), fields.RecordName() + ".TreeTop");
    fields.ReadArray("TrunkConfigs", config.TrunkConfigs, [&](const Json& element, const std::string& trunkPath) {
      return ReadTrunk(element, trunkPath, stageIndex, used);
    });
    return config;
  }

  // A tree top has no Name, so its errors are labelled with the stage's record name and
  // ".TreeTop".
  static TopBranchConfig ReadTop(const Json& json, const std::string& path) {
    TopBranchConfig config;
    const Fields fields(json, path);
    fields.Read("BaseCost", config.BaseCost);
    fields.Read("BaseProfit", config.BaseProfit);
    fields.Read("MirrorLastBranch", config.MirrorLastBranch);
    fields.Read("TreeTopPrefab", config.TreeTopPrefab);
    fields.Read("ProfitFeedBackPrefab", config.ProfitFeedBackPrefab);
    if (config.BaseProfit < 0) fields.Fail("BaseProfit", "must not be negative, " + Shown(fields, "BaseProfit"));
    return config;
  }

  TrunkConfig ReadTrunk(const Json& json, const std::string& path, int stageIndex, bool used) {
    TrunkConfig config;
    const Fields fields(json, path);
    fields.Read("TrunkPrefab", config.TrunkPrefab);
    fields.Read("TrunkLevel", config.TrunkLevel);
    fields.ReadArray("MotherBranches", config.MotherBranches, [&](const Json& element, const std::string& slotPath) {
      return ReadSlot(element, slotPath, stageIndex, used);
    });
    return config;
  }

  MotherBranchConfig ReadSlot(const Json& json, const std::string& path, int stageIndex, bool used) {
    MotherBranchConfig config;
    const Fields fields(json, path);
    fields.Read("BranchPrefab", config.BranchPrefab);
    fields.Read("BranchLevel", config.BranchLevel);
    std::string branch;
    fields.Read("BranchConfig", branch);
    // Returns with BranchConfig left null, so whoever walks the slots must expect null here.
    if (branch.empty()) return config;  // an empty slot, skipped by the loader with an error
    const auto found = branches_.find(branch);
    if (found == branches_.end()) fields.Fail("BranchConfig", "names no branch config: \"" + branch + "\"");
    config.BranchConfig = found->second;
    // Stages beyond MaxStagesAmount may repeat a branch, but the names they refer to must still
    // exist.
    if (used) {
      // A branch keeps one view per stage index, whatever the tier.
      const auto [where, fresh] = placed_.emplace(std::make_pair(stageIndex, branch), path);
      if (!fresh)
        fields.Fail("BranchConfig", "\"" + branch + "\" already stands at stage index " + std::to_string(stageIndex) +
                                        " in " + where->second);
    }
    return config;
  }

  std::map<std::string, std::shared_ptr<const BranchProductConfig>> fruits_;
  std::map<std::string, std::shared_ptr<const BranchConfig>> branches_;
  std::set<std::string> tierNames_;
  std::set<std::string> stageNames_;
  std::map<std::pair<int, std::string>, std::string> placed_;
};

}  // namespace

TreeConfig TreeConfig::FromJson(const nlohmann::ordered_json& json, const std::string& assetPath,
                                const std::vector<std::shared_ptr<const BranchProductConfig>>& fruits) {
  // A new reader for each call keeps names from one load out of the next.
  return TreeReader(fruits).Read(json, assetPath);
}

}  // namespace Plumvale2::Tree
