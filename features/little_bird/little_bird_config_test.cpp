/*
 * Checks the parsing and range rules on a valid in-memory record with one field changed at a time,
 * then loads the shipped resource through the engine harness.
 */
#include "features/little_bird/little_bird_config.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json_fields.h"
#include "engine/test_harness.h"

namespace Plumvale2::LittleBird::Configs {
namespace {

// The five values differ from one another, so FromJson mixing up two fields would make
// ReadsEveryField fail.
nlohmann::ordered_json Valid() {
  return {{"GapBetweenBirds", 30},
          {"BirdDefaultRewardMultiplier", 2},
          {"VideoAdMultiplier", 3},
          {"HardCurrencyRewardWithoutAd", 1},
          {"HardCurrencyAdReward", 5}};
}

TEST(LittleBirdConfigTest, ReadsEveryField) {
  const LittleBirdConfig config = LittleBirdConfig::FromJson(Valid(), "Configs/LittleBirdConfig");
  EXPECT_EQ(config.GapBetweenBirds, 30);
  EXPECT_EQ(config.BirdDefaultRewardMultiplier, 2);
  EXPECT_EQ(config.VideoAdMultiplier, 3);
  EXPECT_EQ(config.HardCurrencyRewardWithoutAd, 1);
  EXPECT_EQ(config.HardCurrencyAdReward, 5);
}

// A gap of 0 would try a bird every frame; a negative reward would debit the player. Each bad
// value is an error naming its field; the smallest allowed values pass.
TEST(LittleBirdConfigTest, RejectsAGapBelowOneSecondAndNegativeRewardsByName) {
  struct Case {
    const char* field;
    nlohmann::ordered_json value;
    bool valid;
  };
  // The last two rows test types, not ranges: the text "3" and the fraction 2.5 must be refused,
  // although converting them to 3 and 2 would satisfy the minimums.
  const Case cases[] = {
      {"GapBetweenBirds", 0, false},          {"GapBetweenBirds", -5, false},
      {"GapBetweenBirds", 1, true},           {"BirdDefaultRewardMultiplier", -1, false},
      {"VideoAdMultiplier", -1, false},       {"HardCurrencyRewardWithoutAd", -1, false},
      {"HardCurrencyAdReward", -2, false},    {"HardCurrencyAdReward", 0, true},
      {"VideoAdMultiplier", "3", false},      {"GapBetweenBirds", 2.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    nlohmann::ordered_json json = Valid();
    // Each case starts from a fresh valid record, so a rejection can come from this field alone.
    json[c.field] = c.value;
    if (c.valid) {
      EXPECT_NO_THROW(LittleBirdConfig::FromJson(json, "Bird"));
      continue;
    }
    try {
      LittleBirdConfig::FromJson(json, "Bird");
      // Reached when FromJson returned without throwing; ADD_FAILURE records that and the loop
      // goes on to the next case.
      ADD_FAILURE() << "accepted";
    } catch (const engine::JsonRecordError& e) {
      // The message must hold record and field together, such as "Bird.VideoAdMultiplier", so
      // naming the wrong field fails too.
      EXPECT_NE(std::string(e.what()).find(std::string("Bird.") + c.field), std::string::npos) << e.what();
    }
  }
}

TEST(LittleBirdConfigTest, TheShippedRecordLoadsAndAMissingOneIsNothing) {
  engine::TestHarness harness;
  const auto shipped = LittleBirdConfig::Load();
  // ASSERT ends the test here if nothing loaded, so the next line does not dereference an empty
  // optional.
  ASSERT_TRUE(shipped.has_value());
  EXPECT_GE(shipped->GapBetweenBirds, LittleBirdConfig::kMinimumGapSeconds);
  EXPECT_FALSE(LittleBirdConfig::Load("Configs/NoSuchBirdConfig").has_value());
}

}  // namespace
}  // namespace Plumvale2::LittleBird::Configs
