/*
 * Checks how one configuration is chosen among several assets, that the shipped asset loads, and
 * that the credentials come from the settings. The choice is tested on hand-made configurations;
 * the settings test points the application at a temporary folder and restores the global state at
 * the end.
 */
#include "foundation/build_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/application.h"
#include "engine/log_capture.h"
#include "engine/settings.h"

namespace KorvixGames {
namespace {

// The marker sits in an ordinary string field, so a test can tell which of several configurations
// Choose returned.
BuildConfig WithEnvironment(BuildEnvironment environment, const std::string& marker) {
  BuildConfig config;
  config.Environment = environment;
  config.AdMobAppIdAndroid = marker;
  return config;
}

TEST(BuildConfigTest, ChoosesTheAssetInUse) {
  using E = BuildEnvironment;
  struct Case {
    const char* name;
    std::vector<BuildConfig> assets;
    std::string expected;
    bool warns;
  };
  const std::vector<Case> cases = {
      {"single prod asset", {WithEnvironment(E::Prod, "a")}, "a", false},
      {"last dev wins", {WithEnvironment(E::Dev, "a"), WithEnvironment(E::Prod, "b"), WithEnvironment(E::Dev, "c"),
                         WithEnvironment(E::Prod, "d")}, "c", false},
      {"no dev: last, with a warning", {WithEnvironment(E::Prod, "a"), WithEnvironment(E::Prod, "b")}, "b", true},
  };
  for (const auto& c : cases) {
    // A capture per case keeps one case's warning out of the next case's count.
    engine::LogCapture capture;
    EXPECT_EQ(BuildConfig::Choose(c.assets).AdMobAppIdAndroid, c.expected) << c.name;
    EXPECT_EQ(capture.Count(engine::LogType::Warning), c.warns ? 1u : 0u) << c.name;
  }
  // The exception is caught by hand because its message is compared too, not just its type.
  try {
    BuildConfig::Choose({});
    FAIL() << "no asset must fail";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Could not find any BuildConfig. Create a config asset at the resources folder.");
  }
}

TEST(BuildConfigTest, ShippedAssetLoads) {
  const BuildConfig& config = BuildConfig::Get();
  EXPECT_EQ(config.Environment, BuildEnvironment::Dev);
  // Equal addresses show that the second call returned the stored object instead of loading again.
  EXPECT_EQ(&config, &BuildConfig::Get());
  EXPECT_THROW(BuildConfig::FromJson(nlohmann::ordered_json::parse(R"({"Environment": 7})"), "x"), std::runtime_error);
}

TEST(BuildConfigTest, AttributionSecretsComeFromSettingsNotTheAsset) {
  const auto dir = std::filesystem::temp_directory_path() / "plum_build_config_test";
  std::filesystem::create_directories(dir);
  engine::Application::SetConfigPath(dir);
  std::ofstream(dir / "settings.json") << R"({"attribution_sdk_key": "from_file", "attribution_sdk_secret": "s"})";
  engine::Settings::Reload();
  BuildConfig config;
  EXPECT_EQ(config.SingularSdkKey(), "from_file");
  ::setenv("PLUMVALE_ATTRIBUTION_SDK_KEY", "from_env", 1);
  // The environment variable wins over the file and takes effect without a Reload.
  EXPECT_EQ(config.SingularSdkKey(), "from_env");
  ::unsetenv("PLUMVALE_ATTRIBUTION_SDK_KEY");
  EXPECT_EQ(config.SingularSdkSecret(), "s");
  // The path and the settings are global, so both are reset before the folder goes; later tests
  // would otherwise still see these values.
  engine::Application::SetConfigPath({});
  engine::Settings::Reload();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace KorvixGames
