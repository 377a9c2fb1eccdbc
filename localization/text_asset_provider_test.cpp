/*
 * Checks the real localization data end to end, then the failure path of loading it. The first
 * test loads the bundle, compares every language table with the English one, looks up the keys
 * that code and config data refer to, and finally runs the service on the same provider. The
 * second points the data path at an empty folder and expects the load to throw.
 */
#include "localization/text_asset_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "localization/localization_test_world.h"

namespace Plumvale2::Localization {
namespace {

using plumtest::LocalizationTestWorld;
using ::testing::ElementsAre;

// The placeholders "{0}", "{1}", ... a text uses.
std::set<std::string> Placeholders(const std::string& text) {
  // A set ignores order and repeats, so a translation may reorder its values: "{1} of {0}, {1}"
  // gives {0} and {1}. A placeholder with a format part, such as "{0:N2}", does not match.
  std::set<std::string> found;
  static const std::regex placeholder(R"(\{\d+\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

// Keys the game's code and data look up.
std::vector<std::string> KeysTheGameUses() {
  std::vector<std::string> keys = {
      "gameplay_current_money",       "upgrade_grow_bt",
      "upgrade_max_bt_01",            "upgrade_max_bt_02",
      "upgrade_max_bt_03",            "upgrade_max_bt_max",
      "manager_rarity_common_txt",    "manager_rarity_uncommon_txt",
      "manager_rarity_rare_txt",      "manager_rarity_legendary_txt",
      "luxury_goods_unlock",          "shop_item_already_bought_bt",
      "shop_purchase_error_title",    "shop_purchase_error_description",
      "shop_purchase_success_description",
  };
  // Name and Description hold localization keys here, not text to display. A config lacking either
  // field makes at() throw.
  for (const auto& [name, overseer] : engine::Resources::LoadAll("Configs/Overseers/OverseerConfigs")) {
    keys.push_back(overseer.at("Name").get<std::string>());
    keys.push_back(overseer.at("Description").get<std::string>());
  }
  // A missing rank config adds no keys and raises no error here; the key count check in the test
  // guards against too little data being found.
  const auto ranks = engine::Resources::LoadJson("QuestRankConfig");
  if (ranks)
    for (const auto& rank : ranks->at("Ranks"))
      for (const auto& quest : rank.at("Quests").at("QuestEntries"))
        keys.push_back(quest.at("QuestLocalizationTag").get<std::string>());
  return keys;
}

TEST(TextAssetProviderTest, TheShippedBundleLoadsWithEnglishAndPortugueseForEveryKey) {
  LocalizationTestWorld world;
  auto provider = world.harness.Await(TextAssetProvider::Instantiate());
  ASSERT_EQ(provider->GetLocalizationStrings().size(), 1u);
  const auto map = provider->GetLanguagesMap();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->DefaultLanguageName, "en");

  const auto tables = nlohmann::json::parse(provider->GetLocalizationStrings()[0]->Text())
                          .get<KorvixGames::VellumLocalization::LocalizationTables>();
  ASSERT_TRUE(tables.contains("en"));
  ASSERT_TRUE(tables.contains("pt"));
  for (const auto& [language, table] : tables) {
    SCOPED_TRACE(language);
    // Equal sizes, together with the check below that each key exists in English, mean that both
    // tables have the same keys.
    EXPECT_EQ(table.size(), tables.at("en").size()) << "every language has every key";
    for (const auto& [key, text] : table) {
      SCOPED_TRACE(key);
      ASSERT_TRUE(tables.at("en").contains(key));
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(Placeholders(text), Placeholders(tables.at("en").at(key)));
    }
  }
  const auto keys = KeysTheGameUses();
  // Fifteen keys are fixed, so at least 26 must come from the configs.
  EXPECT_GT(keys.size(), 40u);  // the overseer and quest data were found
  for (const std::string& key : keys) {
    EXPECT_TRUE(tables.at("en").contains(key)) << key;
    EXPECT_TRUE(tables.at("pt").contains(key)) << key;
  }

  // The world was built with its default fake provider. The loaded one and the device language
  // must be in place before Start, which builds the service from them.
  world.provider = provider;
  engine::Application::SetSystemLanguage(engine::SystemLanguage::Portuguese);
  ILocalization& localization = world.Start();
  EXPECT_THAT(localization.Languages(), ElementsAre("en", "pt"));
  EXPECT_EQ(localization.CurrentLanguage(), "pt");
  // The argument carries no currency sign, so the "$" comes from the Portuguese text.
  EXPECT_EQ(localization.GetAndFormat("gameplay_current_money", {"1.5K"}), "$1.5K");
  EXPECT_EQ(localization.Get("manager_rarity_legendary_txt"), "Lendário");
}

TEST(TextAssetProviderTest, AMissingBundleFailsTheLoad) {
  LocalizationTestWorld world;
  const auto empty = world.harness.PersistentDataPath() / "no-data";
  std::filesystem::create_directories(empty);
  engine::Application::SetDataPath(empty);
  KorvixGames::AssetBundleSimplified::BundleResources::ResetForTests();
  // Instantiate is a coroutine, so its exception surfaces in Await, inside the try.
  auto task = TextAssetProvider::Instantiate();
  try {
    world.harness.Await(task);
    ADD_FAILURE() << "the load succeeded";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("could not load Localization from the asset bundle game-localization"));
  }
}

}  // namespace
}  // namespace Plumvale2::Localization
