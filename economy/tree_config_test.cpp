/*
 * Checks that the config loaders resolve references and refuse bad values with a message that
 * names the place. The tree cases start from one valid asset, change a single spot through a JSON
 * pointer and compare the beginning of the error, so each failure has one cause. Fruit and
 * milestone cases are complete small assets of their own, and their messages are compared whole.
 * In both tables an empty error means that the load succeeded.
 */
#include "economy/tree_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/milestones_config.h"
#include "engine/json_fields.h"

namespace Plumvale2::Tree {
namespace {

using Json = nlohmann::ordered_json;
// Does double duty: its last segment becomes the config's Name, and the whole path opens every
// expected tree error.
constexpr const char* kAsset = "Configs/Tree/TreeConfig";

// Two tiers; branch B1 stands in both stages of T1, as a grown stage keeps the earlier branches.
Json ValidTree() {
  // The cases below rely on this layout. Stage index 0 holds B1 (in T1) and B3 (in T2), and index
  // 1 holds B1 and B2, so no index has a branch twice until a case adds one. Both of T1's stages
  // are used, and the middle slot of T1S2 is deliberately empty. Members left out, such as
  // MinHitsToDropProducts, exercise the defaults.
  return Json::parse(R"({
    "MoneyCollectorConfig": {"Name": "Hand", "BaseCollectValue": 5, "BaseCost": 20, "UpgradeCoefficient": 1.1},
    "BranchConfigs": [
      {"Name": "B1", "BaseCost": 5, "UpgradeCoefficient": 1.07, "BaseProfit": 1, "TimeRate": 1, "ProductConfig": "Apple"},
      {"Name": "B2", "BaseCost": 50, "UpgradeCoefficient": 1.15, "BaseProfit": 9, "TimeRate": 3, "ProductConfig": "Apple"},
      {"Name": "B3", "BaseCost": 500, "UpgradeCoefficient": 1.1, "BaseProfit": 80, "TimeRate": 5, "ProductConfig": "Apple"}
    ],
    "Tiers": [
      {"Name": "T1", "MaxStagesAmount": 2, "Stages": [
        {"Name": "T1S1", "MaxLevel": 0, "TrunkConfigs": [{"MotherBranches": [{"BranchConfig": "B1"}]}]},
        {"Name": "T1S2", "MaxLevel": 0, "TreeTop": {"BaseProfit": 2},
         "TrunkConfigs": [{"MotherBranches": [{"BranchConfig": "B1"}, {"BranchConfig": ""}, {"BranchConfig": "B2"}]}]}
      ]},
      {"Name": "T2", "MaxStagesAmount": 1, "Stages": [
        {"Name": "T2S1", "MaxLevel": 0, "TrunkConfigs": [{"MotherBranches": [{"BranchConfig": "B3"}]}]}
      ]}
    ]
  })");
}

// Built directly instead of through FromJson, so the tree tests do not depend on the fruit loader.
// "Apple" is the name branches refer to; ProductId is a separate value.
std::vector<std::shared_ptr<const BranchProductConfig>> Fruits() {
  BranchProductConfig apple;
  apple.Name = "Apple";
  apple.ProductId = "Fruit_Apple";
  apple.BaseTime = 20;
  return {std::make_shared<const BranchProductConfig>(apple)};
}

// The error a load throws; empty when it loads.
std::string ErrorOf(const std::function<void()>& load) {
  // Only JsonRecordError is turned into text. An exception of another type, such as a JSON syntax
  // error in a test literal, goes through and fails the test instead of passing for a refusal.
  try {
    load();
  } catch (const engine::JsonRecordError& e) {
    return e.what();
  }
  return {};
}

// Follows the references from slot to branch to fruit, and compares pointers where sharing
// matters.
TEST(TreeConfigTest, ResolvesReferences) {
  const TreeConfig config = TreeConfig::FromJson(ValidTree(), kAsset, Fruits());
  EXPECT_EQ(config.Name, "TreeConfig");
  EXPECT_EQ(config.MoneyCollectorConfig.Name, "Hand");
  ASSERT_EQ(config.Tiers.size(), 2u);
  const auto& first = config.Tiers[0].Stages[0].TrunkConfigs[0].MotherBranches[0];
  const auto& slots = config.Tiers[0].Stages[1].TrunkConfigs[0].MotherBranches;
  // Must be an ASSERT: the lines below index up to slot 2.
  ASSERT_EQ(slots.size(), 3u);
  // One config in both stages is the same object, so the loader makes it one branch.
  EXPECT_EQ(first.BranchConfig, slots[0].BranchConfig);
  EXPECT_EQ(slots[1].BranchConfig, nullptr);  // an empty slot, skipped by the loader
  EXPECT_EQ(slots[2].BranchConfig->Name, "B2");
  EXPECT_EQ(slots[2].BranchConfig->ProductConfig->ProductId, "Fruit_Apple");
  EXPECT_EQ(slots[2].BranchConfig->MinHitsToDropProducts, 1);  // missing keeps the default
  EXPECT_EQ(config.Tiers[0].Stages[1].TreeTop.BaseProfit, 2);
}

// Covers missing, mistyped, out-of-range, duplicate and unknown values.
TEST(TreeConfigTest, RefusesBadValuesNamingAssetAndField) {
  struct Case {
    const char* pointer;  // JSON pointer into the valid tree
    Json value;           // replaces (or, for a pointer ending in "-", is appended); null removes
    std::string error;    // the start of the message
  };
  // The prefix includes the quoted name, so it only fits errors raised after the name was read;
  // the cases that remove a Name spell out the bare path instead.
  const std::string b1 = std::string(kAsset) + ".BranchConfigs[0] \"B1\".";
  const std::string t1 = std::string(kAsset) + ".Tiers[0] \"T1\".";
  // Trunks and slots have no Name, so only their index appears. The ending ".BranchConfig: " is 15
  // characters long, and one case below cuts it off to get the path of the slot itself.
  const std::string slot = t1 + "Stages[0] \"T1S1\".TrunkConfigs[0].MotherBranches[0].BranchConfig: ";
  // The large integers are chosen to look valid if they were cut to 32 bits: 4294967297 would
  // become 1, a legal TimeRate, and 4294967298 would become 2, a legal MaxStagesAmount for T1.
  // They must be refused before any narrowing. The last two cases place B1 twice at stage index 0,
  // once through an extra trunk in the same stage and once through the other tier.
  const std::vector<Case> cases = {
      {"/BranchConfigs/1/Name", "B1", std::string(kAsset) + ".BranchConfigs[1] \"B1\".Name: is used by another branch config"},
      {"/BranchConfigs/0/Name", nullptr, std::string(kAsset) + ".BranchConfigs[0].Name: is required"},
      {"/BranchConfigs/0/UpgradeCoefficient", 1, b1 + "UpgradeCoefficient: must be above 1, is 1"},
      {"/BranchConfigs/0/UpgradeCoefficient", 0.9, b1 + "UpgradeCoefficient: must be above 1, is 0.9"},
      {"/BranchConfigs/0/UpgradeCoefficient", 1.00000001, b1 + "UpgradeCoefficient: must be above 1"},  // 1 as a float
      {"/BranchConfigs/0/UpgradeCoefficient", nullptr, b1 + "UpgradeCoefficient: must be above 1, is missing"},
      {"/BranchConfigs/0/UpgradeCoefficient", "1.1", b1 + "UpgradeCoefficient: expected a number"},
      {"/BranchConfigs/0/TimeRate", 0, b1 + "TimeRate: must be above 0 seconds, is 0"},
      {"/BranchConfigs/0/TimeRate", 1.5, b1 + "TimeRate: expected an integer"},
      {"/BranchConfigs/0/TimeRate", 2147483648LL, b1 + "TimeRate: expected an integer from -2147483648 to 2147483647"},
      {"/BranchConfigs/0/TimeRate", 4294967297LL, b1 + "TimeRate: expected an integer from -2147483648 to 2147483647"},
      {"/BranchConfigs/0/BaseCost", 0, b1 + "BaseCost: must be above 0, is 0"},
      {"/BranchConfigs/0/BaseProfit", -1, b1 + "BaseProfit: must not be negative"},
      {"/BranchConfigs/0/ProductConfig", "Pear", b1 + "ProductConfig: names no fruit config: \"Pear\""},
      {"/BranchConfigs/0/ProductConfig", nullptr, b1 + "ProductConfig: is required"},
      {"/MoneyCollectorConfig", nullptr, std::string(kAsset) + ".MoneyCollectorConfig: is required"},
      {"/MoneyCollectorConfig/UpgradeCoefficient", 1,
       std::string(kAsset) + ".MoneyCollectorConfig \"Hand\".UpgradeCoefficient: must be above 1, is 1"},
      {"/MoneyCollectorConfig/BaseCollectValue", 0,
       std::string(kAsset) + ".MoneyCollectorConfig \"Hand\".BaseCollectValue: must be above 0, is 0"},
      {"/Tiers", Json::array(), std::string(kAsset) + ".Tiers: needs at least one tier"},
      {"/Tiers/1/Name", "T1", std::string(kAsset) + ".Tiers[1] \"T1\".Name: is used by another tier"},
      {"/Tiers/0/Name", nullptr, std::string(kAsset) + ".Tiers[0].Name: is required"},
      {"/Tiers/1/Stages/0/Name", "T1S1",
       std::string(kAsset) + ".Tiers[1] \"T2\".Stages[0] \"T1S1\".Name: is used by another stage"},
      {"/Tiers/0/MaxStagesAmount", 3, t1 + "MaxStagesAmount: must be between 1 and the 2 stages, is 3"},
      {"/Tiers/0/MaxStagesAmount", 0, t1 + "MaxStagesAmount: must be between 1 and the 2 stages, is 0"},
      {"/Tiers/0/MaxStagesAmount", 4294967298LL, t1 + "MaxStagesAmount: expected an integer from -2147483648 to 2147483647"},
      {"/Tiers/0/Stages/0/MaxLevel", -1, t1 + "Stages[0] \"T1S1\".MaxLevel: must not be negative, is -1"},
      {"/Tiers/0/Stages/0/MaxLevel", -2147483649LL,
       t1 + "Stages[0] \"T1S1\".MaxLevel: expected an integer from -2147483648 to 2147483647"},
      {"/Tiers/0/Stages/0/TrunkConfigs/0/MotherBranches/0/BranchConfig", "B9", slot + "names no branch config: \"B9\""},
      {"/Tiers/0/Stages/0/TrunkConfigs/-", Json::parse(R"({"MotherBranches": [{"BranchConfig": "B1"}]})"),
       t1 + "Stages[0] \"T1S1\".TrunkConfigs[1].MotherBranches[0].BranchConfig: \"B1\" already stands at stage index 0 in " +
           slot.substr(0, slot.size() - 15)},
      {"/Tiers/1/Stages/0/TrunkConfigs/0/MotherBranches/0/BranchConfig", "B1",
       std::string(kAsset) + ".Tiers[1] \"T2\".Stages[0] \"T2S1\".TrunkConfigs[0].MotherBranches[0].BranchConfig: \"B1\" "
                             "already stands at stage index 0"},
  };
  // The unchanged tree has to load first; otherwise an error in the base asset could be mistaken
  // for the effect of a case.
  ASSERT_EQ(ErrorOf([] { TreeConfig::FromJson(ValidTree(), kAsset, Fruits()); }), "");
  for (const auto& c : cases) {
    // A fresh tree for each case, so changes do not add up.
    Json tree = ValidTree();
    const Json::json_pointer pointer(c.pointer);
    // Null stands for removal, so the table cannot express a member whose value is a literal null.
    // Removal goes through the parent, because a pointer addresses a value and erase needs the
    // container and the key.
    if (c.value.is_null()) {
      tree[pointer.parent_pointer()].erase(pointer.back());
    } else if (pointer.back() == "-") {
      // In a JSON pointer "-" means the place after the last array element, so the value is
      // appended.
      tree[pointer.parent_pointer()].push_back(c.value);
    } else {
      tree[pointer] = c.value;
    }
    const std::string error = ErrorOf([&] { TreeConfig::FromJson(tree, kAsset, Fruits()); });
    // Only the start is compared, so an expectation may leave out the tail, as the 1.00000001 case
    // does. A load that wrongly succeeds gives an empty string, which matches no case here.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.pointer << "\n  got: " << error;
  }
}

// The same kind of check for the two other assets; valid tables are mixed in to pin the limits
// from both sides.
TEST(TreeConfigTest, RefusesBadFruitsAndMilestoneTables) {
  struct Case {
    std::function<void()> load;
    std::string error;
  };
  // The helpers return a closure, so parsing and loading happen later, inside ErrorOf. Capturing
  // the bare pointer is fine because string literals live as long as the program.
  const auto fruit = [](const char* json) {
    return [json] { BranchProductConfig::FromJson(Json::parse(json), "Apple", "Configs/Tree/FruitsConfigs/Apple"); };
  };
  const auto milestones = [](const char* json) {
    return [json] { MilestonesConfig::FromJson(Json::parse(json), "BranchMilestonesConfig", "Configs/BranchMilestonesConfig"); };
  };
  const std::string fruitAsset = "Configs/Tree/FruitsConfigs/Apple.";
  // No trailing dot, unlike the fruit prefix: these messages go on with either ":" for the whole
  // table or "[1]" for one entry.
  const std::string table = "Configs/BranchMilestonesConfig.MilestonesLevels";
  // A missing BaseTime gives the same error as 0, and a missing table the same as an empty one.
  // Milestones must rise strictly, so 10 after 10 is refused. 2147483647 is the largest int and
  // loads, while 4294967316 would wrap to 20 and seem to ascend after 10, so it has to be caught
  // by range.
  const std::vector<Case> cases = {
      {fruit(R"({"ProductId": "Fruit_Apple", "BaseTime": 20})"), ""},
      {fruit(R"({"ProductId": "Fruit_Apple", "BaseTime": 0})"), fruitAsset + "BaseTime: must be above 0 seconds"},
      {fruit(R"({"ProductId": "Fruit_Apple"})"), fruitAsset + "BaseTime: must be above 0 seconds"},
      {fruit(R"({"ProductId": "Fruit_Apple", "BaseTime": -5})"), fruitAsset + "BaseTime: must be above 0 seconds"},
      {fruit(R"({"BaseTime": 20})"), fruitAsset + "ProductId: is required"},
      {fruit(R"({"ProductId": "Fruit_Apple", "BaseTime": 20, "AutoCollectTime": -1})"),
       fruitAsset + "AutoCollectTime: must not be negative"},
      {milestones(R"({"MilestonesLevels": [10, 25, 1000000]})"), ""},
      {milestones(R"({"MilestonesLevels": [7]})"), ""},
      {milestones(R"({"MilestonesLevels": []})"), table + ": must not be empty"},
      {milestones(R"({})"), table + ": must not be empty"},
      {milestones(R"({"MilestonesLevels": [10, 50, 25]})"), table + ": must ascend, but [2] 25 follows 50"},
      {milestones(R"({"MilestonesLevels": [10, 10]})"), table + ": must ascend, but [1] 10 follows 10"},
      {milestones(R"({"MilestonesLevels": [0, 10]})"), table + ": must start above 0, starts at 0"},
      {milestones(R"({"MilestonesLevels": [10, 2.5]})"), table + "[1]: expected an integer"},
      {milestones(R"({"MilestonesLevels": [10, 2147483647]})"), ""},
      {milestones(R"({"MilestonesLevels": [10, 4294967316]})"),
       table + "[1]: expected an integer from -2147483648 to 2147483647, found 4294967316"},
  };
  // Compares the full message, so a change of wording in either loader shows up here.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.load), c.error);
}

}  // namespace
}  // namespace Plumvale2::Tree
