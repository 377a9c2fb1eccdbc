/*
 * Sets out what the flash configuration provider must do around Init and Reset: hold no
 * configuration before Init, a usable one after it, and none again after Reset. The second test
 * writes one bad file at a time and expects Init to throw.
 */
#include "tree_view/fx_config_provider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/application.h"
#include "engine/test_harness.h"
#include "tree_view/tier_transition_animation_config.h"

namespace Plumvale2::Fx {
namespace {

namespace fs = std::filesystem;

// The authored values are checked by range, not by number, so they can be tuned without changing
// the test.
TEST(FxConfigProviderTest, LoadsTheAuthoredFlashAndForgetsItOnReset) {
  engine::TestHarness harness;
  FxConfigProvider provider;
  EXPECT_EQ(provider.TierTransitionAnimationConfig(), nullptr);
  provider.Init();
  const auto config = provider.TierTransitionAnimationConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_GT(config->FlashInDuration, 0);
  EXPECT_GT(config->FlashOutDuration, 0);
  EXPECT_GE(config->FlashOutFadeTarget, 0);
  EXPECT_LE(config->FlashOutFadeTarget, 1);
  EXPECT_EQ(config->FlashInEaseCurve.Length(), 2u);
  EXPECT_NEAR(config->FlashInEaseCurve.Evaluate(1), 1, 1e-4f) << "the curve ends at full progress";
  provider.Reset();
  EXPECT_EQ(provider.TierTransitionAnimationConfig(), nullptr);
}

TEST(FxConfigProviderTest, BadInputFailsInitNamingTheAssetAndTheField) {
  struct Case {
    const char* json;  // null: no file
    const char* field;
  };
  const Case cases[] = {
      {R"({"FlashInDuration": -0.1})", "FlashInDuration"},
      {R"({"FlashInInterval": -1})", "FlashInInterval"},
      {R"({"FlashOutDuration": -2})", "FlashOutDuration"},
      {R"({"FlashOutFadeTarget": 1.5})", "FlashOutFadeTarget"},
      {R"({"FlashOutFadeTarget": -0.01})", "FlashOutFadeTarget"},
      {R"({"FlashInDuration": "fast"})", "FlashInDuration"},
      {R"({"FlashOutEaseCurve": {"time": 0}})", "FlashOutEaseCurve"},
      {R"({"FlashInEaseCurve": [{"time": "start"}]})", "FlashInEaseCurve[0].time"},
      {"[1, 2]", ""},
      {"{not json", ""},
      {nullptr, ""},
  };
  // Each case gets its own harness and data folder, so no file from an earlier case is found,
  // which the case without a file depends on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json ? c.json : "no file");
    engine::TestHarness harness;
    const fs::path data = harness.PersistentDataPath() / "resources";
    fs::create_directories(data / "Configs/Fx");
    engine::Application::SetDataPath(data);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before Init runs.
    if (c.json != nullptr) std::ofstream(data / "Configs/Fx/TierTransitionAnimationConfig.json") << c.json;
    FxConfigProvider provider;
    try {
      provider.Init();
      ADD_FAILURE() << "Init accepted it";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("Configs/Fx/TierTransitionAnimationConfig"), std::string::npos) << message;
      // Cases with an empty field name pass this check with any message, as an empty string is
      // found in every string.
      EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
    // A failed Init must not leave a partly read configuration behind.
    EXPECT_EQ(provider.TierTransitionAnimationConfig(), nullptr);
  }
}

}  // namespace
}  // namespace Plumvale2::Fx
