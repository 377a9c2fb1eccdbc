/*
 * Tests how Spaces indexes boards by path and how a board's statuses and priorities are inherited.
 * Both tests use one tree built by hand, without JSON, in which the boards differ in where their
 * statuses come from. The tree is indexed before it is returned, so the tests only query it.
 */
#include "qa/tracker/task_tracker_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QATools {
namespace {

std::vector<StatusDefinition> Statuses(std::vector<std::string> names) {
  std::vector<StatusDefinition> statuses;
  for (auto& name : names) {
    StatusDefinition status;
    status.status = std::move(name);
    statuses.push_back(status);
  }
  return statuses;
}

Board Named(std::string name, std::vector<std::string> statuses = {}) {
  Board board;
  // The id is made first because the next line moves the name away.
  board.id = name + "-id";
  board.name = std::move(name);
  board.statuses = Statuses(std::move(statuses));
  return board;
}

// Two spaces: "Game" with a folder overriding its statuses and one without, a root list; "Ops"
// with a root list of the same path as a later one.
Spaces Loaded() {
  Spaces data;
  Space game;
  game.name = "Game";
  game.statuses = Statuses({"open", "closed"});
  for (const char* name : {"urgent", "normal"}) {
    PriorityDefinition priority;
    priority.priority = name;
    game.features.priorities.priorities.push_back(priority);
  }
  Folder sprint;
  sprint.name = "Sprint";
  sprint.override_statuses = true;
  sprint.statuses = Statuses({"to do", "done"});
  // "Bugs" has no statuses and must inherit from the folder; "Own" has its own, with a capital
  // "Open" that tells them apart from the space's "open".
  sprint.lists = {Named("Bugs"), Named("Own", {"Open", "to do", "done"})};
  Folder plain;
  plain.name = "Plain";
  // override_statuses stays false here, so the name "ignored" must not turn up in a result.
  plain.statuses = Statuses({"ignored"});
  plain.lists = {Named("Art")};
  game.Folders = {sprint, plain};
  game.RootLists = {Named("Inbox")};
  Space ops;
  ops.name = "Ops";
  ops.RootLists = {Named("Board"), Named("Board")};
  // Both boards start with the id "Board-id" and the same path; the changed id shows which one the
  // index kept.
  ops.RootLists[1].id = "second";
  data.spaces = {game, ops};
  // Has to follow the assignment above, which copies the finished spaces into data.
  data.PrepareData();
  return data;
}

TEST(SpacesTest, TheBoardIndexHoldsEveryPathSortedAndTheLaterOfTwoAlike) {
  const Spaces data = Loaded();
  // The order is that of the text, not of insertion: "Game/Inbox" is indexed after the folder
  // boards yet comes first.
  EXPECT_EQ(data.GetAllBoardPathIds(),
            (std::vector<std::string>{"Game/Inbox", "Game/Plain/Art", "Game/Sprint/Bugs", "Game/Sprint/Own", "Ops/Board"}));
  EXPECT_EQ(data.GetBoardByPathId("Ops/Board")->id, "second");
  // A path that leaves out the folder does not match.
  EXPECT_EQ(data.GetBoardByPathId("Game/Bugs"), nullptr);
  const Board& bugs = *data.GetBoardByPathId("Game/Sprint/Bugs");
  EXPECT_EQ(bugs.ParentSpace, 0u);
  EXPECT_EQ(bugs.ParentFolder, 0u);
  EXPECT_EQ(data.GetBoardByPathId("Game/Inbox")->ParentFolder, std::nullopt);
}

TEST(SpacesTest, StatusNamesComeFromTheBoardElseAnOverridingFolderElseTheSpace) {
  const Spaces data = Loaded();
  // "Ops/Board" expects an empty list because neither the board nor its space defines a status.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"Game/Sprint/Own", {"Open", "to do", "done"}},
      {"Game/Sprint/Bugs", {"to do", "done"}},
      {"Game/Plain/Art", {"open", "closed"}},
      {"Game/Inbox", {"open", "closed"}},
      {"Ops/Board", {}},
  };
  for (const auto& [path, names] : cases) EXPECT_EQ(data.StatusNamesOf(*data.GetBoardByPathId(path)), names) << path;
  EXPECT_EQ(data.PrioritiesOf(*data.GetBoardByPathId("Game/Inbox")), (std::vector<std::string>{"urgent", "normal"}));
  EXPECT_TRUE(data.PrioritiesOf(*data.GetBoardByPathId("Ops/Board")).empty());
}

}  // namespace
}  // namespace QATools
