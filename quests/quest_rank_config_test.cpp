/*
 * Checks the rank configuration at two levels: the data the game ships, and small JSON texts
 * written for one rule each. The shipped data goes through Load and the shared registry, then
 * through Validate and through checks that need knowledge of the game, such as which keys it
 * sends. The small texts go through Parse with a registry of their own, so they don't depend on
 * what another test has registered. Reading errors are expected as exceptions, while Validate's
 * findings are compared as a list of messages.
 */
#include "quests/quest_rank_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "engine/application.h"
#include "engine/json_fields.h"
#include "engine/resources.h"
#include "quests/branch_quest_goal_config.h"
#include "quests/breaking_news_quest_result_entry.h"
#include "quests/fame_points_quest_result_entry.h"
#include "quests/game_quest_kinds.h"
#include "quests/progression_quest.h"
#include "quests/progression_quest_entry.h"
#include "quests/quest.h"
#include "quests/quest_constants.h"

namespace Quests::Persistence {
namespace {

using Plumvale2::GameQuests::BranchQuestGoalConfig;
using Plumvale2::GameQuests::GameQuestKinds;
using Plumvale2::GameQuests::ProgressionQuest;
using Plumvale2::GameQuests::QuestConstants;
using Plumvale2::GameQuests::QuestResults::BreakingNewsQuestResultEntry;
using Plumvale2::GameQuests::QuestResults::FamePointsQuestResultEntry;

// A fresh registry for each call, holding the library's kinds and the game's. A
// default-constructed QuestConfigKinds knows only the former, which the malformed-data test relies
// on.
QuestConfigKinds GameKinds() {
  QuestConfigKinds kinds;
  GameQuestKinds::Register(kinds);
  return kinds;
}

// Reads without validating, so the tests can pass incomplete entries and still get a configuration
// back.
QuestRankConfig Parse(const std::string& text, const QuestConfigKinds& kinds) {
  return QuestRankConfig::FromJson(QuestConfigKinds::Json::parse(text), kinds);
}

// What the game sends: (act, context, goal) with the quest class that suits its amount.
struct Sent {
  std::string act, context, goal;
  bool level;  // the amount is a level, for progression quests; else a count
};
// The upgrade act with the tree context stands in four rows, so the goal is what tells them apart.
// A shipped quest whose three keys match no row fails the test below, so a new combination in the
// game data needs a row here as well.
const std::vector<Sent> kSent = {
    {QuestConstants::ActOpen, QuestConstants::ContextGameScene, QuestConstants::GoalOpenForTheFirstTime, false},
    {QuestConstants::ActUpgrade, QuestConstants::ContextTree, QuestConstants::GoalUpgrade, true},
    {QuestConstants::ActUpgrade, QuestConstants::ContextTree, QuestConstants::GoalAllBranches, true},
    {QuestConstants::ActUpgrade, QuestConstants::ContextTree, QuestConstants::GoalUnlockBranch, false},
    {QuestConstants::ActUpgrade, QuestConstants::ContextTree, QuestConstants::GoalGrowTree, false},
    {QuestConstants::ActCollect, QuestConstants::ContextTree, QuestConstants::GoalCollect, false},
    {QuestConstants::ActUpgrade, QuestConstants::ContextTouch, QuestConstants::GoalUpgradeTouch, true},
};

// Goes beyond Validate, which knows nothing of the game: a quest can be well formed and still wait
// for keys that are never sent, or name a branch the tree doesn't have.
TEST(QuestRankConfigTest, ShippedConfigurationLoadsAndIsSound) {
  engine::Application::ResetForTests();
  // This fills the same registry that QuestPersistenceManager::Create reads with, so the shipped
  // data is parsed with the kinds used there.
  GameQuestKinds::Register(QuestConfigKinds::Registered());
  const QuestRankConfig config = QuestRankConfig::Load("QuestRankConfig", QuestConfigKinds::Registered());

  EXPECT_EQ(config.Validate(), std::vector<std::string>{});
  EXPECT_GE(config.Ranks.size(), 6u);
  const std::set<std::string> commands = {"AppReview", "OpenBreakingNews", "FamePoints", "Default"};
  // Used for the results of ranks and of single quests. An ASSERT in this lambda leaves only the
  // lambda, so the remaining results of that list are skipped but the test goes on.
  const auto checkResults = [&](const QuestResultList& results, const std::string& owner) {
    for (const auto& result : results) {
      SCOPED_TRACE(owner + " " + result->ResultCommand);
      EXPECT_TRUE(commands.contains(result->ResultCommand));
      if (result->ResultCommand == "FamePoints") {
        const auto* fame = dynamic_cast<const FamePointsQuestResultEntry*>(result.get());
        ASSERT_NE(fame, nullptr);
        // The reader accepts an amount of 0, so shipped data is held to a stricter rule here.
        EXPECT_GT(fame->FamePointsAmount, 0);
      }
      if (result->ResultCommand == "OpenBreakingNews") {
        const auto* news = dynamic_cast<const BreakingNewsQuestResultEntry*>(result.get());
        ASSERT_NE(news, nullptr);
        EXPECT_FALSE(news->TimelineConfig.empty());
      }
    }
  };

  // Branch goals name branches of the tree.
  std::set<std::string> branches;
  // If the tree configuration can't be loaded or has no BranchConfigs, the set stays empty and the
  // branch names are not compared below.
  if (const auto tree = engine::Resources::LoadJson("Configs/Tree/TreeConfig"); tree && tree->contains("BranchConfigs")) {
    for (const auto& branch : tree->at("BranchConfigs")) branches.insert(branch.value("Name", ""));
  }

  // These counters prove that the loop met each special kind of quest at least once; without them
  // its conditional checks could pass by never running.
  int hidden = 0;
  int retroactiveProgression = 0;
  int branchGoals = 0;
  for (std::size_t r = 0; r < config.Ranks.size(); ++r) {
    const auto& entries = config.Ranks[r].Quests.QuestEntries;
    // A rank with only hidden quests would give the player nothing to do. An empty rank fails too,
    // since any_of is false for an empty range.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) { return !e->IsHiddenFromUI; }))
        << "rank " << r << " shows no quest";
    checkResults(config.Ranks[r].QuestResults, "rank " + std::to_string(r));
    for (const auto& entry : entries) {
      SCOPED_TRACE(entry->QuestId);
      const auto sent = std::find_if(kSent.begin(), kSent.end(), [&](const Sent& s) {
        return s.act == entry->ActType->Act && s.context == entry->Context->Context && s.goal == entry->GoalConfig->Goal;
      });
      // This has to be an ASSERT, because the lines below dereference the iterator.
      ASSERT_NE(sent, kSent.end()) << "nothing in the game sends these keys";
      // The explicit type_index on one side gives the conditional its type; the plain typeid on
      // the other side is converted to it.
      const std::type_index wanted = sent->level ? std::type_index(typeid(ProgressionQuest)) : typeid(Quest);
      EXPECT_EQ(entry->GetQuestInstanceType(), wanted);
      EXPECT_FALSE(entry->QuestLocalizationTag.empty());
      if (const auto* branch = dynamic_cast<const BranchQuestGoalConfig*>(entry->GoalConfig.get())) {
        ++branchGoals;
        // A branch goal's amount is a level of that branch, so it belongs to a progression quest
        // and not to a counting one.
        EXPECT_TRUE(sent->level);
        if (!branches.empty()) {
          EXPECT_TRUE(branches.contains(branch->BranchId)) << branch->BranchId;
        }
      }
      checkResults(entry->QuestResults, entry->QuestId);
      hidden += entry->IsHiddenFromUI ? 1 : 0;
      // The && binds tighter than the ?:, so this adds 1 only when the quest is both a level quest
      // and retroactive.
      retroactiveProgression += sent->level && entry->HasRetroactiveProgress ? 1 : 0;
    }
  }
  EXPECT_GT(hidden, 0);
  EXPECT_GT(retroactiveProgression, 0);
  EXPECT_GT(branchGoals, 0);
}

// A record without $type becomes the library's default class, and one with $type becomes the class
// it names. The timeline path has to exist in the resources, as the reader refuses an unknown one.
TEST(QuestRankConfigTest, RecordClassesAreNamedInTheData) {
  const QuestRankConfig config = Parse(R"({"Ranks": [{
      "Quests": {"QuestEntries": [
        {"QuestId": "a", "GoalConfig": {"Goal": "Collect"}},
        {"$type": "ProgressionQuestEntry", "QuestId": "b",
         "GoalConfig": {"$type": "BranchQuestGoalConfig", "Goal": "Upgrade", "BranchId": "B1"}}]},
      "QuestResults": [
        {"ResultCommand": "Default"},
        {"$type": "FamePointsQuestResultEntry", "ResultCommand": "FamePoints", "FamePointsAmount": 7},
        {"$type": "BreakingNewsQuestResultEntry", "ResultCommand": "OpenBreakingNews",
         "TimelineConfig": "Configs/BreakingNews/Timelines/RankUp"}]}]})",
                                       GameKinds());
  ASSERT_EQ(config.Ranks.size(), 1u);
  const auto& entries = config.Ranks[0].Quests.QuestEntries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->GetQuestInstanceType(), std::type_index(typeid(Quest)));
  EXPECT_EQ(entries[1]->GetQuestInstanceType(), std::type_index(typeid(ProgressionQuest)));
  // The goal is held through its base type, so the cast shows which class was really built; the
  // BranchId would be lost in a plain goal record.
  const auto* branch = dynamic_cast<const BranchQuestGoalConfig*>(entries[1]->GoalConfig.get());
  ASSERT_NE(branch, nullptr);
  EXPECT_EQ(branch->BranchId, "B1");
  const auto& results = config.Ranks[0].QuestResults;
  ASSERT_EQ(results.size(), 3u);
  // A dynamic_cast to a reference throws std::bad_cast on a wrong class, which fails the test
  // without a separate null check.
  EXPECT_EQ(dynamic_cast<const FamePointsQuestResultEntry&>(*results[1]).FamePointsAmount, 7);
  EXPECT_EQ(dynamic_cast<const BreakingNewsQuestResultEntry&>(*results[2]).TimelineConfig,
            "Configs/BreakingNews/Timelines/RankUp");
}

// Each text holds one mistake, and the error has to name it; several cases also check the full
// path down to the array index and member.
TEST(QuestRankConfigTest, MalformedDataIsRefusedWithItsPlace) {
  struct Case {
    const char* json;
    // With true, ProgressionQuestEntry must be unknown, although the same name is accepted once
    // the game's kinds are registered.
    bool libraryOnly;  // without the game's classes
    // Only a part of the error text, so a case can leave out the path or the wording around it.
    const char* message;
  };
  const std::vector<Case> cases = {
      {R"({"Ranks": [{"Quests": {"QuestEntries": [{"$type": "Nope"}]}}]})", false,
       "QuestRankConfig.Ranks[0].Quests.QuestEntries[0].$type: unknown quest entry class \"Nope\""},
      {R"({"Ranks": [{"Quests": {"QuestEntries": [{"$type": "ProgressionQuestEntry"}]}}]})", true,
       "unknown quest entry class \"ProgressionQuestEntry\""},
      {R"({"Ranks": [{"Quests": {"QuestEntries": [{"Amount": "5"}]}}]})", false,
       "QuestRankConfig.Ranks[0].Quests.QuestEntries[0].Amount: expected a number"},
      {R"({"Ranks": [{"QuestResults": [{"$type": "Gift"}]}]})", false, "unknown result entry class \"Gift\""},
      {R"({"Ranks": [{"Quests": {"QuestEntries": [{"ActType": "Open"}]}}]})", false, "ActType: expected an object"},
      // A result of the wrong class, fame points that could not be paid, a cut-scene that is not there.
      {R"({"Ranks": [{"QuestResults": [{"ResultCommand": "FamePoints"}]}]})", false,
       "QuestRankConfig.Ranks[0].QuestResults[0].$type: a \"FamePoints\" result needs its own entry class"},
      {R"({"Ranks": [{"QuestResults": [{"ResultCommand": "OpenBreakingNews"}]}]})", false,
       "a \"OpenBreakingNews\" result needs its own entry class"},
      {R"({"Ranks": [{"QuestResults": [{"$type": "FamePointsQuestResultEntry", "ResultCommand": "OpenBreakingNews",
          "FamePointsAmount": 5}]}]})", false, "ResultCommand: a FamePointsQuestResultEntry holds a \"FamePoints\" result"},
      {R"({"Ranks": [{"QuestResults": [{"$type": "FamePointsQuestResultEntry", "ResultCommand": "FamePoints",
          "FamePointsAmount": -5}]}]})", false, "FamePointsAmount: must be a finite amount of 0 or more"},
      {R"({"Ranks": [{"QuestResults": [{"$type": "BreakingNewsQuestResultEntry", "ResultCommand": "OpenBreakingNews",
          "TimelineConfig": "Configs/BreakingNews/Timelines/Nope"}]}]})", false,
       "TimelineConfig: no timeline configuration at \"Configs/BreakingNews/Timelines/Nope\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Parse(c.json, c.libraryOnly ? QuestConfigKinds() : GameKinds());
      // Reached only when Parse didn't throw. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const engine::JsonRecordError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The first quest "a" is sound and must give no message; the second one, in the next rank, must be
// reported although each rank on its own has no repeat.
TEST(QuestRankConfigTest, ValidationNamesWhatWouldMisbehave) {
  const QuestRankConfig config = Parse(R"({"Ranks": [
      {"Quests": {"QuestEntries": [
        {"QuestId": "a", "ActType": {"Act": "Collect"}, "Context": {"Context": "Tree"}, "GoalConfig": {"Goal": "Collect"}, "Amount": 5},
        {"QuestId": "", "ActType": {"Act": "Collect"}, "Context": {"Context": "Tree"}, "GoalConfig": {"Goal": "Collect"}, "Amount": 5}]}},
      {"Quests": {"QuestEntries": [
        {"QuestId": "a", "ActType": {"Act": "Collect"}, "Context": {"Context": "Tree"}, "GoalConfig": {"Goal": "Collect"}, "Amount": 5},
        {"QuestId": "b", "Context": {"Context": "Tree"}, "GoalConfig": {"Goal": ""}, "Amount": 0,
         "QuestResults": [{"ResultCommand": ""}]}]},
       "QuestResults": [{"AutoCollect": true}]}]})",
                                       GameKinds());
  // The order matters in this comparison: ranks in turn, within a rank its quests, each quest's
  // own fields before its results, and the rank's results last. Quest "b" has a context, so no
  // message names one, and its Amount of 0 shows that the limit itself is refused. The last
  // message comes from a result that sets only AutoCollect, so a left-out command counts like an
  // empty one.
  EXPECT_EQ(config.Validate(), (std::vector<std::string>{
                                   "rank 0: quest 1 has no QuestId",
                                   "rank 1, quest \"a\": the QuestId is used before",
                                   "rank 1, quest \"b\": no act",
                                   "rank 1, quest \"b\": no goal",
                                   "rank 1, quest \"b\": the Amount is not positive",
                                   "rank 1, quest \"b\": result 0 has no ResultCommand",
                                   "rank 1: result 0 has no ResultCommand",
                               }));
}

}  // namespace
}  // namespace Quests::Persistence
