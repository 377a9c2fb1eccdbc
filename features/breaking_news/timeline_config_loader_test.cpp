/*
 * Tests the timeline loader and the locations table, on the shipped data and on JSON broken on
 * purpose. The shipped cut-scenes are loaded by path and checked for their shots and their
 * translations. The broken timelines are made by changing one valid document and must be refused
 * with a message that names the asset and the field. The last two tests cover the table that ties
 * tiers and stages to cut-scenes, where a bad entry is reported and left out instead of stopping
 * the load.
 */
#include "features/breaking_news/timeline_config_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "features/breaking_news/breaking_news_locations_config.h"
#include "features/breaking_news/breaking_news_test_world.h"
#include "features/breaking_news/breaking_news_tree_upgrade_location_entry.h"
#include "storage/test_environment.h"

namespace BreakingNews {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

// Only passed to FromJson, which takes the configuration's name from it and puts it in front of
// error messages; no file is read for it.
constexpr const char* kAsset = "Configs/BreakingNews/Timelines/Test";

// One shot of one line, shown by one pause; the cases change one thing each.
Json Valid() {
  // The field paths the cases expect depend on these positions: there are two markers, so an
  // appended one becomes Markers[2]. The tag, the track, the signals and the sentence key must be
  // known to the News rules, or the unchanged document would be refused too.
  return Json::parse(R"({
    "Timeline": {"Markers": [{"Time": 1, "Signal": "PauseTimeLine"}, {"Time": 2, "Signal": "EndTimeline"}],
                 "Activations": [{"Track": "StudioShot", "Clips": [{"Start": 0, "Duration": 2}]}]},
    "Shots": [{"Dialogues": [{"Sentence": "news_t1_s1_01", "ActorTag": "Anchor", "Delay": 1}]}]})");
}

// Pins the number of shots of each cut-scene, so adding or removing a shot in the data means
// changing the number here as well.
TEST(TimelineConfigLoaderTest, EveryShippedCutSceneLoadsWithItsShots) {
  plumtest::TestEnvironment env;
  struct Case {
    const char* name;
    TimelineRules rules;
    std::size_t shots;
  };
  // Each cut-scene is read with the rules it is written for. "Tutorial" has 0 shots, so the loader
  // would refuse a pause or a shot signal in it.
  const std::vector<Case> cases = {
      {"Tier1_Stage0", TimelineRules::News(), 2}, {"Tier1_Stage1", TimelineRules::News(), 2},
      {"Tier1_Stage2", TimelineRules::News(), 2}, {"Tier2_Stage0", TimelineRules::News(), 3},
      {"Tier2_Stage2", TimelineRules::News(), 2}, {"Tier3_Stage0", TimelineRules::News(), 2},
      {"Tier3_Stage1", TimelineRules::News(), 2}, {"RankUp", TimelineRules::News(), 2},
      {"Intro", TimelineRules::Intro(), 2},       {"Tutorial", TimelineRules::Tutorial(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto config = TimelineConfigLoader::Load(std::string(TimelineConfigLoader::kFolder) + c.name, c.rules);
    EXPECT_EQ(config->Name, c.name);
    EXPECT_EQ(config->Shots.size(), c.shots);
    ASSERT_NE(config->Timeline, nullptr);
    EXPECT_GT(config->Timeline->Duration(), 0);
  }
}

// Gathers the keys in a set, so one used by several lines is checked once. The Portuguese text
// must exist, must not be empty and must differ from the English, which catches lines left
// untranslated; a text that is rightly the same in both languages would fail as well.
TEST(TimelineConfigLoaderTest, EveryShippedLineAndLabelHasEnglishAndPortuguese) {
  plumtest::TestEnvironment env;
  const auto en = plumtest::ShippedStrings::Table("en");
  const auto pt = plumtest::ShippedStrings::Table("pt");
  // Listed by hand, because the loop below only finds the keys of dialogue lines.
  std::set<std::string> keys = {"breaking_news_title", "breaking_news_live", "breaking_news_skip", "tutorial_swipe_hint",
                                "tutorial_well_done"};
  // "Tutorial" is left out: it has no shots and so no lines to gather.
  for (const char* name : {"Tier1_Stage0", "Tier1_Stage1", "Tier1_Stage2", "Tier2_Stage0", "Tier2_Stage2", "Tier3_Stage0",
                           "Tier3_Stage1", "RankUp", "Intro"}) {
    const auto rules = std::string(name) == "Intro" ? TimelineRules::Intro() : TimelineRules::News();
    const auto config = TimelineConfigLoader::Load(std::string(TimelineConfigLoader::kFolder) + name, rules);
    for (const auto& shot : config->Shots)
      for (const auto& line : shot.Dialogues) keys.insert(line.Sentence);
  }
  for (const auto& key : keys) {
    SCOPED_TRACE(key);
    // The at() calls below need the key to be present, so a missing one ends the test here.
    ASSERT_TRUE(en.contains(key));
    ASSERT_TRUE(pt.contains(key));
    EXPECT_FALSE(pt.at(key).empty());
    EXPECT_NE(pt.at(key), en.at(key));
  }
}

TEST(TimelineConfigLoaderTest, BadTimelinesAreRefusedNamingTheAssetAndTheField) {
  plumtest::TestEnvironment env;
  // The message is looked for as a part of the error text, so a case may leave off an end of it,
  // as the negative time does with the refused value.
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    const char* message;
  };
  // In the first case the added marker is the second pause for a single shot. In the second case
  // the copied shot becomes Shots[1], while the only pause covers shot 0, so nothing shows the
  // copy.
  const std::vector<Case> cases = {
      {"a second pause finds no shot",
       [](Json& j) { j["Timeline"]["Markers"].push_back({{"Time", 1.5}, {"Signal", "PauseTimeLine"}}); },
       "Test: Timeline.Markers[2].Signal: pause 2 finds no shot left (1 shots)"},
      {"a shot no signal shows",
       [](Json& j) { j["Shots"].push_back(j["Shots"][0]); },
       "Test: Shots[1]: no signal of the timeline shows this shot"},
      {"a shot signal past the shots",
       [](Json& j) { j["Timeline"]["Markers"].push_back({{"Time", 1.5}, {"Signal", "ShowDialogueShot"}, {"Shot", 3}}); },
       "Timeline.Markers[2].Shot: no shot 3 among 1"},
      {"an unknown actor",
       [](Json& j) { j["Shots"][0]["Dialogues"][0]["ActorTag"] = "Weatherman"; },
       "Test: Shots[0].Dialogues[0].ActorTag: unknown actor tag \"Weatherman\""},
      {"an unknown signal",
       [](Json& j) { j["Timeline"]["Markers"][1]["Signal"] = "Explode"; },
       "Test: Timeline.Markers[1].Signal: unknown signal \"Explode\""},
      {"an unknown track",
       [](Json& j) { j["Timeline"]["Activations"][0]["Track"] = "Weather"; },
       "Timeline.Activations[0].Track: unknown track \"Weather\""},
      {"a negative delay",
       [](Json& j) { j["Shots"][0]["Dialogues"][0]["Delay"] = -1; },
       "Test: Shots[0].Dialogues[0].Delay: negative delay -1"},
      {"a key without English",
       [](Json& j) { j["Shots"][0]["Dialogues"][0]["Sentence"] = "news_nowhere"; },
       "Test: Shots[0].Dialogues[0].Sentence: the key \"news_nowhere\" has no English text"},
      {"a negative time",
       [](Json& j) { j["Timeline"]["Markers"][0]["Time"] = -2; },
       "Timeline.Markers[0].Time: must be a time of 0 or more"},
      {"no timeline", [](Json& j) { j.erase("Timeline"); }, "Test: Timeline: missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document for each case, so one change does not leak into the next.
    Json json = Valid();
    c.change(json);
    try {
      TimelineConfigLoader::FromJson(json, kAsset, TimelineRules::News());
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message));
      EXPECT_THAT(error.what(), HasSubstr(kAsset));
    }
  }
  // Shows that the cases fail because of their change and not because of the document they start
  // from.
  EXPECT_NO_THROW(TimelineConfigLoader::FromJson(Valid(), kAsset, TimelineRules::News()));
  // Nothing is found under this path, so Load fails before a field is read.
  EXPECT_THAT([] { TimelineConfigLoader::Load("Configs/BreakingNews/Timelines/Nope", TimelineRules::News()); },
              ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("Nope: (file): no such timeline configuration")));
}

TEST(BreakingNewsLocationsConfigTest, TheShippedTableOpensEveryTierAndSeveralStages) {
  plumtest::TestEnvironment env;
  const auto config = BreakingNewsLocationsConfig::Load();
  EXPECT_THAT(config.Errors, ::testing::IsEmpty());
  // A set, so two entries for the same tier and stage count once towards the minimum of six below.
  std::set<std::pair<std::string, int>> pairs;
  for (const auto& entry : config.LocationEntries) {
    const auto* upgrade = dynamic_cast<const BreakingNewsTreeUpgradeLocationEntry*>(entry.get());
    // Tier and stage are read through the derived entry type, so an entry of another kind has to
    // end the test before the pointer is used.
    ASSERT_NE(upgrade, nullptr);
    ASSERT_NE(upgrade->TimelineConfig, nullptr);
    pairs.insert({upgrade->Tier, upgrade->Stage});
  }
  // Only stage 0 is required of each tier; later stages may go without news.
  for (const auto& [tier, stages] : BreakingNewsLocationsConfig::ShippedTiers()) {
    EXPECT_TRUE(pairs.contains({tier, 0})) << tier << " opens without news";
    (void)stages;
  }
  EXPECT_GE(pairs.size(), 6u);
}

// The four entries are, in order, an unknown tier, a stage past the end of its tier, a cut-scene
// that does not exist and a good one. Tier1 is given 3 stages here, so 0 to 2 are valid and 3 is
// refused.
TEST(BreakingNewsLocationsConfigTest, BadEntriesAreLeftOutNamingTheirFieldAndTheRestStay) {
  plumtest::TestEnvironment env;
  const auto config = BreakingNewsLocationsConfig::FromJson(Json::parse(R"({"LocationEntries": [
      {"$type": "BreakingNewsTreeUpgradeLocationEntry", "Location": "GrowTree", "Tier": "Tier9", "Stage": 0,
       "TimelineConfig": "Configs/BreakingNews/Timelines/Tier1_Stage1"},
      {"$type": "BreakingNewsTreeUpgradeLocationEntry", "Location": "GrowTree", "Tier": "Tier1", "Stage": 3,
       "TimelineConfig": "Configs/BreakingNews/Timelines/Tier1_Stage1"},
      {"$type": "BreakingNewsTreeUpgradeLocationEntry", "Location": "GrowTree", "Tier": "Tier1", "Stage": 1,
       "TimelineConfig": "Configs/BreakingNews/Timelines/Missing"},
      {"$type": "BreakingNewsTreeUpgradeLocationEntry", "Location": "GrowTree", "Tier": "Tier1", "Stage": 1,
       "TimelineConfig": "Configs/BreakingNews/Timelines/Tier1_Stage1"}]})"),
                                                            {{"Tier1", 3}}, TimelineRules::News());
  const std::string asset = BreakingNewsLocationsConfig::kPath;
  // Also fixes the number and order of the errors: one for each of the first three entries, in
  // table order.
  EXPECT_THAT(config.Errors,
              ::testing::ElementsAre(asset + ": LocationEntries[0].Tier: unknown tier \"Tier9\"",
                                     asset + ": LocationEntries[1].Stage: no stage 3 in Tier1 (3 stages)",
                                     HasSubstr("LocationEntries[2].TimelineConfig: Configs/BreakingNews/Timelines/Missing")));
  // Ends the test on an empty list, which the index below could not read.
  ASSERT_EQ(config.LocationEntries.size(), 1u);
  EXPECT_EQ(config.LocationEntries[0]->TimelineConfig->Name, "Tier1_Stage1");
}

}  // namespace
}  // namespace BreakingNews
