/*
 * Checks the loading of the power rain asset through the engine's resources. One test compares the
 * shipped asset with the struct's defaults, so changing a value in only one of the two fails. The
 * other writes small assets into a folder of its own, points the engine at it and checks either
 * the loaded values or the error text.
 */
#include "features/power_rain_config_provider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/json_fields.h"
#include "engine/test_harness.h"

namespace Plumvale2::PowerRain {
namespace {

TEST(PowerRainConfigProviderTest, ShippedAssetHoldsTheDefaults) {
  engine::TestHarness harness;
  const PowerRainConfig shipped = PowerRainConfigProvider::GetConfig();
  const PowerRainConfig defaults;
  EXPECT_EQ(shipped.Cooldown, defaults.Cooldown);
  EXPECT_EQ(shipped.BonusTime, defaults.BonusTime);
  EXPECT_EQ(shipped.EnergyAmountToEnable, defaults.EnergyAmountToEnable);
  EXPECT_EQ(shipped.EnergyGeneratedPerSec, defaults.EnergyGeneratedPerSec);
  EXPECT_EQ(shipped.EnergyGeneratedPerClick, defaults.EnergyGeneratedPerClick);
}

TEST(PowerRainConfigProviderTest, MissingMembersKeepDefaultsAndBadAssetsFail) {
  struct Case {
    const char* what;
    const char* text;  // null: no asset
    const char* error;  // null: loads
    int bonusTime;
    float perSecond;
  };
  // The numbers in the rows that expect an error are placeholders: the loop moves on before
  // comparing them.
  const std::vector<Case> cases = {
      {"only some members", R"({"BonusTime": 45})", nullptr, 45, 1.5f},
      {"empty record", "{}", nullptr, 30, 1.5f},
      {"wrong type", R"({"EnergyGeneratedPerSec": "fast"})", "Configs/PowerRainConfig.EnergyGeneratedPerSec", 0, 0},
      {"no asset", nullptr, "Could not find any PowerRainConfig", 0, 0},
  };
  for (const auto& c : cases) {
    engine::TestHarness harness;
    const auto resources = harness.ConfigPath().parent_path() / "resources";
    std::filesystem::create_directories(resources / "Configs");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // loading. With null text the folder exists but holds no new file.
    if (c.text) std::ofstream(resources / "Configs" / "PowerRainConfig.json") << c.text;
    engine::Application::SetDataPath(resources);
    if (c.error) {
      try {
        PowerRainConfigProvider::GetConfig();
        ADD_FAILURE() << c.what << ": loaded";
      } catch (const std::exception& e) {
        // Only a part of the message is compared; for a wrong type that part is the record's name
        // joined to the member's.
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
      }
      continue;
    }
    const PowerRainConfig config = PowerRainConfigProvider::GetConfig();
    EXPECT_EQ(config.BonusTime, c.bonusTime) << c.what;
    EXPECT_EQ(config.EnergyGeneratedPerSec, c.perSecond) << c.what;
  }
}

}  // namespace
}  // namespace Plumvale2::PowerRain
