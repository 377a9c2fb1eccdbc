/*
 * Checks how overseer records and their level tables travel from JSON to OverseerConfig values in
 * two stages: Load reads and converts, then Validate judges the result. The Load tests pass
 * records in memory and a lambda as the table source, so that lookups can be counted or made to
 * fail. The fault tests start from good data, apply one case's change and compare the whole
 * exception text. The last test runs both stages on the shipped resources and checks the fruit
 * costs against the credit list.
 */
#include "overseers/overseer_config_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/json_fields.h"
#include "engine/resources.h"
#include "overseers/overseer_rarity.h"
#include "overseers/overseer_test_world.h"

namespace Plumvale2::OverseerService {
namespace {

using Json = nlohmann::ordered_json;
using plumtest::Config;
using plumtest::LevelRows;
using plumtest::Table;

// Row 3 leaves out IsRankUp, TokenCost and FruitCosts, so loading this table also shows that a row
// may omit them. The three rows cover the MaxLevel 3 of Record(), which Validate demands.
const Json kTable = Json::parse(R"({"LevelUpData": [
  {"Level": 1, "IsRankUp": false, "AutoMoneyCollect": 0.2, "SecondsBetweenFruitCollection": 30, "MoneyBoost": 1,
   "TokenCost": 2, "FruitCosts": [{"FruitId": "Fruit_Apple", "Quantity": 3}]},
  {"Level": 2, "IsRankUp": true, "AutoMoneyCollect": 0.3, "SecondsBetweenFruitCollection": 25, "MoneyBoost": 1.5,
   "TokenCost": 3, "FruitCosts": []},
  {"Level": 3, "AutoMoneyCollect": 0.4, "SecondsBetweenFruitCollection": 20, "MoneyBoost": 2}]})");

// A record that Load accepts as it stands, though it has no HasAutoFruitCollector. The fault cases
// rely on that: whatever error they see must come from their own change.
Json Record(const std::string& id, bool ignore = false) {
  return Json{{"Id", id},
              {"ProgressionConfig", "Tables/Shared"},
              {"Name", "manager_name_" + id},
              {"Rarity", "Rare"},
              {"HasAutoMoneyCollector", true},
              {"MaxLevel", 3},
              {"IncomeRarityBoost", 1.5},
              {"Ignore", ignore}};
}

TEST(OverseerConfigLoaderTest, ReadsRecordsSharingOneTableAndSkipsIgnoredOnes) {
  int tableLoads = 0;
  // Counts the lookups and answers nullopt for an unknown path, which is how a table source
  // reports a missing table.
  const auto tables = [&](const std::string& path) -> std::optional<Json> {
    ++tableLoads;
    if (path == "Tables/Shared") return kTable;
    return std::nullopt;
  };
  // If Load resolved the table before looking at Ignore, this record would throw the missing-table
  // error that the next test expects for an ordinary record.
  Json ignored = Record("c", true);
  ignored["ProgressionConfig"] = "Tables/Missing";  // never looked at
  const auto configs = OverseerConfigLoader::Load({{"A", Record("a")}, {"B", Record("b")}, {"C", ignored}}, tables);

  ASSERT_EQ(configs.size(), 2u);
  // Records A and B name the same path, so one lookup serves both and their configs hold the same
  // table pointer.
  EXPECT_EQ(tableLoads, 1);
  EXPECT_EQ(configs[0].ProgressionConfig, configs[1].ProgressionConfig);
  // AssetName is the key the record was passed under, \"B\", and not its Id, which is \"b\".
  EXPECT_EQ(configs[1].AssetName, "B");
  EXPECT_EQ(configs[0].Rarity, "Rare");
  EXPECT_EQ(configs[0].MaxLevel, 3);
  EXPECT_DOUBLE_EQ(configs[0].IncomeRarityBoost, 1.5);
  const auto& rows = configs[0].ProgressionConfig->LevelUpData;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1].IsRankUp);
  EXPECT_EQ(rows[0].TokenCost, 2);
  ASSERT_EQ(rows[0].FruitCosts.size(), 1u);
  EXPECT_EQ(rows[0].FruitCosts[0].FruitId, "Fruit_Apple");
  EXPECT_EQ(rows[0].FruitCosts[0].Quantity, 3);
  EXPECT_NO_THROW(OverseerConfigLoader::Validate(configs));
}

// A fault in the record is reported under the asset, as in \"A.MaxLevel\", while a fault inside a
// table is reported under the table's path and row index, since several overseers may share that
// table.
TEST(OverseerConfigLoaderTest, ReadingFaultsNameTheAssetAndMember) {
  const auto tables = [](const std::string& path) -> std::optional<Json> {
    if (path == "Tables/Shared") return kTable;
    if (path == "Tables/Bad") return Json::parse(R"({"LevelUpData": [{"Level": "one"}]})");
    // This is 2^32 + 1, and the token cost below is -2^32 + 1. The range has to be checked on the
    // wide value, before it is narrowed to int.
    if (path == "Tables/Level") return Json::parse(R"({"LevelUpData": [{"Level": 4294967297}]})");
    if (path == "Tables/Tokens") return Json::parse(R"({"LevelUpData": [{"Level": 1, "TokenCost": -4294967295}]})");
    return std::nullopt;
  };
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    const char* message;
  } cases[] = {
      {"missing table", [](Json& r) { r["ProgressionConfig"] = "Tables/Nowhere"; },
       "A.ProgressionConfig: no level table found at \"Tables/Nowhere\""},
      {"no table named", [](Json& r) { r.erase("ProgressionConfig"); }, "A.ProgressionConfig: names no level table"},
      {"wrong type", [](Json& r) { r["MaxLevel"] = "3"; }, "A.MaxLevel: expected an integer"},
      {"bad row", [](Json& r) { r["ProgressionConfig"] = "Tables/Bad"; },
       "Tables/Bad.LevelUpData[0].Level: expected an integer"},
      // Each would read as 1 if wrapped modulo 2^32, and pass validation.
      {"level out of range", [](Json& r) { r["ProgressionConfig"] = "Tables/Level"; },
       "Tables/Level.LevelUpData[0].Level: expected an integer from -2147483648 to 2147483647, found 4294967297"},
      {"token cost out of range", [](Json& r) { r["ProgressionConfig"] = "Tables/Tokens"; },
       "Tables/Tokens.LevelUpData[0].TokenCost: expected an integer from -2147483648 to 2147483647, found -4294967295"},
      {"max level out of range", [](Json& r) { r["MaxLevel"] = 4294967297LL; },
       "A.MaxLevel: expected an integer from -2147483648 to 2147483647, found 4294967297"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes a fresh record, so no change carries over into the next case.
    Json record = Record("a");
    c.change(record);
    try {
      OverseerConfigLoader::Load({{"A", record}}, tables);
      // Reached only when Load returns normally. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error";
    } catch (const engine::JsonRecordError& e) {
      // Both sides are C strings, so EXPECT_STREQ is needed to compare their text; EXPECT_EQ would
      // compare the pointers.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// Works on configs built in code rather than read from JSON, so each rule of Validate can be
// broken directly, without passing through Load.
TEST(OverseerConfigLoaderTest, ValidationNamesTheAssetAndField) {
  struct Case {
    const char* name;
    std::function<void(std::vector<OverseerConfig>&)> change;
    const char* message;
  } cases[] = {
      {"duplicate id", [](auto& c) { c[1].Id = "a"; },
       "Configs/Overseers/OverseerConfigs/b.Id: \"a\" is already the id of Configs/Overseers/OverseerConfigs/a"},
      {"empty id", [](auto& c) { c[0].Id = ""; }, "Configs/Overseers/OverseerConfigs/a.Id: must not be empty"},
      {"rarity", [](auto& c) { c[0].Rarity = "Epic"; },
       "Configs/Overseers/OverseerConfigs/a.Rarity: \"Epic\" is not one of Common, Uncommon, Rare, Legendary"},
      {"max level 0", [](auto& c) { c[0].MaxLevel = 0; },
       "Configs/Overseers/OverseerConfigs/a.MaxLevel: must be at least 1, is 0"},
      {"table too short", [](auto& c) { c[0].MaxLevel = 6; },
       "Configs/Overseers/OverseerConfigs/a.MaxLevel: 6 needs a row for every level from 1 to 6, but "
       "Tables/Test.LevelUpData has 5"},
      {"row level", [](auto& c) {
         auto rows = LevelRows(5);
         // OverseerInfo::CurrentLevelData finds a row by its position, Level - 1. A row whose
         // Level does not match its position would give an overseer another level's values.
         rows[2].Level = 4;
         c[0].ProgressionConfig = Table(rows, "Tables/Gap");
       },
       "Tables/Gap.LevelUpData[2].Level: is 4, row 2 must describe level 3"},
      {"too many ranks", [](auto& c) {
         std::vector<int> ranks;
         // An overseer at level 17 has all sixteen of these rank-up rows below it, which makes
         // rank 16. MaxLevel 17 is therefore the lowest that breaks the limit with this table.
         for (int level = 1; level <= 16; ++level) ranks.push_back(level);
         c[0].MaxLevel = 17;
         c[0].ProgressionConfig = Table(LevelRows(17, ranks), "Tables/Ranks");
       },
       "Configs/Overseers/OverseerConfigs/a.MaxLevel: reaches rank 16 in Tables/Ranks, at most 15 is supported"},
      {"negative tokens", [](auto& c) {
         auto rows = LevelRows(5);
         rows[1].TokenCost = -1;
         c[0].ProgressionConfig = Table(rows);
       },
       "Tables/Test.LevelUpData[1].TokenCost: must not be negative"},
      {"fruit without id", [](auto& c) {
         auto rows = LevelRows(5);
         // The first entry is valid, so the index 1 in the message shows that the faulty entry
         // itself is named and not just the row.
         rows[0].FruitCosts = {{"Fruit_Apple", 1}, {"", 2}};
         c[0].ProgressionConfig = Table(rows);
       },
       "Tables/Test.LevelUpData[0].FruitCosts[1].FruitId: must name a fruit credit"},
      {"negative fruit", [](auto& c) {
         auto rows = LevelRows(5);
         rows[3].FruitCosts = {{"Fruit_Apple", -4}};
         c[0].ProgressionConfig = Table(rows);
       },
       "Tables/Test.LevelUpData[3].FruitCosts[0].Quantity: must not be negative"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two configs are needed for the duplicate id case; the other cases change only the first.
    std::vector<OverseerConfig> configs{Config("a"), Config("b")};
    c.change(configs);
    try {
      OverseerConfigLoader::Validate(configs);
      ADD_FAILURE() << "no error";
    } catch (const engine::JsonRecordError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }

  // Fifteen ranks is the most there is; rank-up rows from MaxLevel on are never reached.
  std::vector<int> ranks;
  for (int level = 1; level <= 20; ++level) ranks.push_back(level);
  // With MaxLevel 16 the rank-up rows of levels 1 to 15 count, which gives exactly 15. Rows 16 to
  // 20 would exceed the limit if the whole table were counted.
  auto config = Config("a", "Common", 16, Table(LevelRows(20, ranks)));
  EXPECT_NO_THROW(OverseerConfigLoader::Validate({config}));
}

TEST(OverseerConfigLoaderTest, ShippedDataLoadsAndValidates) {
  const auto configs = OverseerConfigLoader::LoadFromResources();
  // Fatal on purpose: the loops below follow ProgressionConfig without checking it.
  ASSERT_NO_THROW(OverseerConfigLoader::Validate(configs));
  EXPECT_GE(configs.size(), 12u);

  const auto creditConfig = engine::Resources::LoadJson("CreditConfig");
  // Stops the test before the optional is dereferenced below.
  ASSERT_TRUE(creditConfig);
  std::set<std::string> credits;
  for (const auto& credit : (*creditConfig)["credits"]) credits.insert(credit["Name"].get<std::string>());

  std::set<std::string> rarities;
  for (const auto& config : configs) {
    SCOPED_TRACE(config.AssetName);
    rarities.insert(config.Rarity);
    EXPECT_TRUE(config.HasAutoMoneyCollector || config.HasAutoFruitCollector);
    EXPECT_GT(config.IncomeRarityBoost, 0);
    // Goes through the whole table, including rows past the overseer's own MaxLevel.
    for (const auto& row : config.ProgressionConfig->LevelUpData) {
      EXPECT_GT(row.MoneyBoost, 0);
      EXPECT_GT(row.SecondsBetweenFruitCollection, 0);
      // A misspelt fruit id in the data fails here, because it has no credit of that name.
      for (const auto& cost : row.FruitCosts) EXPECT_TRUE(credits.contains(cost.FruitId)) << cost.FruitId;
    }
  }
  // Equality works both ways: no other rarity may occur, and each of the four must be used by at
  // least one shipped overseer.
  EXPECT_EQ(rarities, (std::set<std::string>{"Common", "Uncommon", "Rare", "Legendary"}));
}

}  // namespace
}  // namespace Plumvale2::OverseerService
