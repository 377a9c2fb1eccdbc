/*
 * Tests the lookup with small asset files in a temporary data folder, then checks the content of
 * the config found when no data path is set. The first test varies how many files exist and where,
 * the second looks at names and amounts.
 */
#include "storage/resources_credits_config_provider.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/application.h"

namespace KorvixGames {
namespace {

namespace fs = std::filesystem;

class ResourcesCreditsConfigProviderTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so this string holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "credit_config_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::Application::ResetForTests();
  }
  // The data path is static state shared between tests, so Application is reset before the folder
  // is deleted.
  void TearDown() override {
    engine::Application::ResetForTests();
    fs::remove_all(dir);
  }

  // The temporary stream closes at the end of its statement, so the text is on file before a
  // provider reads it.
  void Write(const fs::path& relative, const std::string& text) const {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative) << text;
  }

  fs::path dir;
};

TEST_F(ResourcesCreditsConfigProviderTest, ExactlyOneAssetIsRequired) {
  // The same valid record goes into each file, so the cases differ just in number and place.
  const std::string asset = R"({"CreditsPersistenceSyncInterval": 2.5, "credits": [{"Name": "SC", "Value": 10}]})";
  struct Case {
    const char* what;
    std::vector<fs::path> files;
    std::string error;  // empty: loads
  };
  const std::vector<Case> cases = {
      {"none", {}, "Could not find any CreditConfig. Create a config asset at the resources folder."},
      {"a record named CreditConfig", {"CreditConfig.json"}, ""},
      {"one record in the folder", {"CreditConfig/Credits.json"}, ""},
      {"record and folder", {"CreditConfig.json", "CreditConfig/Credits.json"},
       "Multiple CreditConfig files found. Please remove exceeding configs."},
      {"two in the folder", {"CreditConfig/A.json", "CreditConfig/B.json"},
       "Multiple CreditConfig files found. Please remove exceeding configs."},
  };
  for (const auto& c : cases) {
    // Emptied for each case, since a file left from the one before would count as an extra asset.
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    for (const auto& file : c.files) Write(fs::path("data") / file, asset);
    engine::Application::SetDataPath(dir / "data");
    // A new provider per case, because a loaded config is kept and would hide the next set of
    // files.
    ResourcesCreditsConfigProvider provider;
    if (c.error.empty()) {
      const CreditConfig& config = provider.GetCreditsConfig();
      EXPECT_FLOAT_EQ(config.CreditsPersistenceSyncInterval, 2.5f) << c.what;
      ASSERT_EQ(config.credits.size(), 1u) << c.what;
      EXPECT_EQ(config.credits[0].Name, "SC");
      EXPECT_EQ(config.credits[0].Value, 10);
    } else {
      try {
        provider.GetCreditsConfig();
        // Reached when nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE() << c.what;
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), c.error) << c.what;
      }
    }
  }
}

TEST_F(ResourcesCreditsConfigProviderTest, ShippedConfigHasEveryCurrency) {
  ResourcesCreditsConfigProvider provider;
  const CreditConfig& config = provider.GetCreditsConfig();
  EXPECT_GT(config.CreditsPersistenceSyncInterval, 0);
  std::map<std::string, double> balances;
  for (const auto& entry : config.credits) {
    // emplace reports false for a name already present, so a currency listed twice fails here.
    EXPECT_TRUE(balances.emplace(entry.Name, entry.Value).second) << "twice: " << entry.Name;
    EXPECT_GE(entry.Value, 0) << entry.Name;
  }
  for (const char* name : {"SC", "HC", "FameCurrency"}) EXPECT_TRUE(balances.contains(name)) << name;
  // A missing "SC" would be inserted as 0 by the index operator and fail this check as well.
  EXPECT_GT(balances["SC"], 0);  // enough money for a first branch
}

}  // namespace
}  // namespace KorvixGames
