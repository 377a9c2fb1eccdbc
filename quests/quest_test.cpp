/*
 * Checks quests from the outside. One helper builds a quest from an entry and an optional stored
 * row, another builds action events, and the tests feed events in and read back progress,
 * callbacks and completion. Quest and event are both described by the same key set, so a case
 * shows directly which part matches and which differs. Every case builds a fresh quest, so no
 * progress carries over from one to the next.
 */
#include "quests/quest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quests/branch_quest_goal.h"
#include "quests/branch_quest_goal_config.h"
#include "quests/progression_quest.h"
#include "quests/progression_quest_entry.h"
#include "quests/quest_drm.h"

namespace Quests {
namespace {

using Events::QuestActionEvent;
using Persistence::QuestDRM;
using Plumvale2::GameQuests::BranchQuestGoal;
using Plumvale2::GameQuests::BranchQuestGoalConfig;
using Plumvale2::GameQuests::ProgressionQuest;
using Plumvale2::GameQuests::ProgressionQuestEntry;

// Picks the entry class and the quest class together in MakeQuest, so the two cannot be mixed.
enum class Kind { Plain, Progression };
// One value drives three separate switches in MakeQuest: Visible calls SetVisibility after the
// init, Hidden and Retroactive each set an entry flag, and No sets nothing. A case can therefore
// not be visible and retroactive at once.
enum class Shown { No, Visible, Hidden, Retroactive };

struct Keys {
  std::string act;
  std::string context;
  std::string goal;
  std::string branch;  // a branch goal when set
};

// The goal's class follows from the keys alone: kUpgrade gives a plain QuestGoal of "Upgrade",
// while kUpgradeB1 gives a BranchQuestGoal of "Upgrade" and "B1".
QuestActionEvent Action(const Keys& keys, double amount) {
  QuestActionEvent e;
  e.Act = std::make_shared<const QuestActType>(keys.act);
  e.Context = std::make_shared<const QuestContext>(keys.context);
  if (keys.branch.empty()) {
    e.Goal = std::make_shared<const QuestGoal>(keys.goal);
  } else {
    e.Goal = std::make_shared<const BranchQuestGoal>(keys.goal, keys.branch);
  }
  e.Amount = amount;
  return e;
}

// The row goes to InitQuest unchanged and may be null, which the claim test uses for a quest with
// nothing stored.
std::shared_ptr<Quest> MakeQuest(Kind kind, const Keys& keys, double goalAmount, Shown shown, const QuestDRM* row) {
  std::shared_ptr<QuestEntry> entry;
  std::shared_ptr<Quest> quest;
  if (kind == Kind::Plain) {
    entry = std::make_shared<QuestEntry>();
    quest = std::make_shared<Quest>();
  } else {
    entry = std::make_shared<ProgressionQuestEntry>();
    quest = std::make_shared<ProgressionQuest>();
  }
  entry->QuestId = "q";
  entry->ActType = std::make_shared<const QuestActType>(keys.act);
  entry->Context = std::make_shared<const QuestContext>(keys.context);
  // The quest side needs a goal config where an event carries a goal object, but the choice is the
  // same: a set branch selects the branch class.
  if (keys.branch.empty()) {
    auto config = std::make_shared<QuestGoalConfig>();
    config->Goal = keys.goal;
    entry->GoalConfig = config;
  } else {
    auto config = std::make_shared<BranchQuestGoalConfig>();
    config->Goal = keys.goal;
    config->BranchId = keys.branch;
    entry->GoalConfig = config;
  }
  entry->Amount = goalAmount;
  entry->IsHiddenFromUI = shown == Shown::Hidden;
  entry->HasRetroactiveProgress = shown == Shown::Retroactive;
  // The entry is complete before this call, and showing the quest comes after it, so SetVisibility
  // acts on a quest that already has its entry and stored state.
  quest->InitQuest(*entry, row);
  if (shown == Shown::Visible) quest->SetVisibility(true);
  return quest;
}

// The last field is the branch. kUpgrade and kUpgradeB1 differ in that field alone, which is what
// the branch cases depend on.
const Keys kCollect{"Collect", "Tree", "Collect", ""};
const Keys kUpgrade{"Upgrade", "Tree", "Upgrade", ""};
const Keys kUpgradeB1{"Upgrade", "Tree", "Upgrade", "B1"};
const Keys kUpgradeB2{"Upgrade", "Tree", "Upgrade", "B2"};
const Keys kAllBranches{"Upgrade", "Tree", "UpgradeAllBranches", ""};
const Keys kUnlockB3{"Upgrade", "Tree", "UnlockBranch", "B3"};
const Keys kGrowTree{"Upgrade", "Tree", "GrowTree", ""};

// The events are sent in order, and progress is the value expected after the last one, not after
// each.
struct MatchCase {
  const char* name;
  Kind kind;
  Keys quest;
  Shown shown;
  bool claimed;
  std::vector<std::pair<Keys, double>> events;
  double goalAmount;
  double progress;
};

TEST(QuestTest, WhichActionsAQuestCounts) {
  // Plain quests add, so 3 and 3 give 6, while progressions take the newest amount, so 15 and then
  // 12 give 12. Reaching the goal changes this for a progression: with a goal of 10, 5 and then 3
  // falls to 3, but 12 and then 3 stays at 12, and 12 and then 14 rises to 14.
  const std::vector<MatchCase> cases = {
      {"plain shown sums", Kind::Plain, kCollect, Shown::Visible, false, {{kCollect, 3}, {kCollect, 3}}, 5, 6},
      {"plain neither shown nor hidden", Kind::Plain, kCollect, Shown::No, false, {{kCollect, 3}}, 5, 0},
      {"plain hidden counts unseen", Kind::Plain, kCollect, Shown::Hidden, false, {{kCollect, 3}}, 5, 3},
      {"plain retroactive waits to be shown", Kind::Plain, kCollect, Shown::Retroactive, false, {{kCollect, 3}}, 5, 0},
      {"plain claimed", Kind::Plain, kCollect, Shown::Visible, true, {{kCollect, 3}}, 5, 5},
      {"act differs", Kind::Plain, kCollect, Shown::Visible, false, {{{"Upgrade", "Tree", "Collect", ""}, 3}}, 5, 0},
      {"context differs", Kind::Plain, kCollect, Shown::Visible, false, {{{"Collect", "Touch", "Collect", ""}, 3}}, 5, 0},
      {"goal differs", Kind::Plain, kCollect, Shown::Visible, false, {{{"Collect", "Tree", "GrowTree", ""}, 3}}, 5, 0},
      {"keys are case-sensitive", Kind::Plain, kCollect, Shown::Visible, false, {{{"collect", "Tree", "Collect", ""}, 3}}, 5, 0},
      {"plain goal takes a branch event", Kind::Plain, kUpgrade, Shown::Visible, false, {{kUpgradeB1, 4}, {kUpgradeB2, 2}}, 10, 6},
      {"progression replaces", Kind::Progression, kUpgradeB1, Shown::Visible, false, {{kUpgradeB1, 15}, {kUpgradeB1, 12}}, 20, 12},
      {"progression not shown", Kind::Progression, kUpgrade, Shown::No, false, {{kUpgradeB1, 4}}, 10, 0},
      {"progression hidden", Kind::Progression, kUpgrade, Shown::Hidden, false, {{kUpgradeB1, 4}}, 10, 4},
      {"progression retroactive unseen", Kind::Progression, kUpgrade, Shown::Retroactive, false, {{kUpgradeB1, 4}}, 10, 4},
      {"progression claimed", Kind::Progression, kUpgrade, Shown::Retroactive, true, {{kUpgradeB1, 9}}, 5, 5},
      {"branch goal ignores other branches", Kind::Progression, kUpgradeB1, Shown::Visible, false, {{kUpgradeB2, 9}, {kUpgradeB1, 7}}, 10, 7},
      {"branch goal takes a plain goal event", Kind::Progression, kUpgradeB1, Shown::Visible, false, {{kUpgrade, 6}}, 10, 6},
      {"plain upgrade goal takes every branch", Kind::Progression, kUpgrade, Shown::Visible, false, {{kUpgradeB1, 5}, {kUpgradeB2, 3}}, 10, 3},
      {"all branches: levels and unlocks, not growth", Kind::Progression, kAllBranches, Shown::Visible, false, {{kUpgradeB1, 4}, {kGrowTree, 1}}, 10, 4},
      {"all branches: an unlock resets to 1", Kind::Progression, kAllBranches, Shown::Visible, false, {{kUpgradeB1, 4}, {kUnlockB3, 1}}, 10, 1},
      {"a finished progression keeps its claim", Kind::Progression, kUpgrade, Shown::Visible, false, {{kUpgradeB1, 12}, {kUpgradeB2, 3}}, 10, 12},
      {"a finished progression still rises", Kind::Progression, kUpgrade, Shown::Visible, false, {{kUpgradeB1, 12}, {kUpgradeB2, 14}}, 10, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A claimed case starts with a stored progress of 5, which is why both claimed cases have a
    // goal of 5 and expect 5: their events of 3 and 9 must change nothing.
    const QuestDRM row{"q", c.claimed ? 5.0 : 0.0, false, c.claimed};
    const auto quest = MakeQuest(c.kind, c.quest, c.goalAmount, c.shown, &row);
    for (const auto& [keys, amount] : c.events) quest->ProcessActionEvent(Action(keys, amount));
    EXPECT_DOUBLE_EQ(quest->Progress(), c.progress);
  }
}

TEST(QuestTest, ClaimNeedsTheGoalAndHappensOnce) {
  const auto quest = MakeQuest(Kind::Plain, kCollect, 5, Shown::Visible, nullptr);
  auto reward = std::make_shared<QuestResultEntry>();
  reward->ResultCommand = "FamePoints";
  quest->SetResults({reward});
  int completions = 0;
  quest->OnComplete().Add([&](const std::string& id, const QuestResultList& results) {
    EXPECT_EQ(id, "q");
    // ASSERT leaves only this lambda. With a wrong size the element below is not read and
    // completions is not raised, so the later count check fails too.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->ResultCommand, "FamePoints");
    ++completions;
  });
  std::vector<double> progressions;
  quest->OnQuestProgression().Add([&](const std::string&, double progress) { progressions.push_back(progress); });

  quest->ProcessActionEvent(Action(kCollect, 3));
  quest->TryActivateResults();  // 3 of 5
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(quest->IsCompleted());

  quest->ProcessActionEvent(Action(kCollect, 2));  // exactly the goal
  // LastProgress is the value before the newest event: 3, while Progress has moved on to 5.
  EXPECT_DOUBLE_EQ(quest->LastProgress(), 3);
  quest->TryActivateResults();
  // The second claim must not reach the listener again, so completions stays at 1.
  quest->TryActivateResults();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(quest->IsCompleted());

  // After the claim this event is ignored: progress stays 5 instead of 8, and the progression
  // listener gets no third call.
  quest->ProcessActionEvent(Action(kCollect, 3));
  EXPECT_DOUBLE_EQ(quest->Progress(), 5);
  EXPECT_EQ(progressions, (std::vector<double>{3, 5}));
}

TEST(QuestTest, ActivatesOnceWhenFirstShown) {
  struct Case {
    const char* name;
    bool storedActive;
    int activations;
  };
  for (const Case c : {Case{"new quest", false, 1}, Case{"stored as active", true, 0}}) {
    SCOPED_TRACE(c.name);
    // The stored active flag is the only thing that differs between the two cases.
    const QuestDRM row{"q", 0, c.storedActive, false};
    const auto quest = MakeQuest(Kind::Plain, kCollect, 5, Shown::No, &row);
    std::vector<bool> flags;
    quest->OnActivate().Add([&](const std::string&, bool wasVisible) { flags.push_back(wasVisible); });
    // Showing, hiding and showing again separates the first showing from later ones: a new quest
    // activates once, not twice, and one stored as active does not activate at all.
    quest->SetVisibility(true);
    quest->SetVisibility(false);
    quest->SetVisibility(true);
    EXPECT_EQ(static_cast<int>(flags.size()), c.activations);
    // The stored-active case leaves flags empty, and reading its first element would be undefined
    // behaviour.
    if (!flags.empty()) {
      EXPECT_TRUE(flags[0]);
    }
  }
}

// This equality is not transitive: b1 equals plain and plain equals b2, yet b1 does not equal b2.
// Code that groups or looks up goals by it can get results that depend on which goal comes first.
TEST(QuestTest, BranchGoalEquality) {
  const BranchQuestGoal b1("Upgrade", "B1");
  const BranchQuestGoal b1Again("Upgrade", "B1");
  const BranchQuestGoal b2("Upgrade", "B2");
  const QuestGoal plain("Upgrade");
  EXPECT_TRUE(b1.Equals(&b1Again));
  EXPECT_EQ(b1.GetHashCode(), b1Again.GetHashCode());
  EXPECT_FALSE(b1.Equals(&b2));
  EXPECT_TRUE(b1.Equals(&plain));
  EXPECT_TRUE(plain.Equals(&b2));  // the base test looks at the goal text only
  EXPECT_FALSE(b1.Equals(nullptr));
  EXPECT_FALSE(plain.Equals(nullptr));
}

}  // namespace
}  // namespace Quests
