/*
 * Names the text keys for quest acts, contexts and goals as compile-time constants. Context and
 * goal keys are compared by their exact text, so a key that differs only in letter case does not
 * match.
 */
#pragma once

namespace Plumvale2::GameQuests {

// The acts, contexts and goals that every sender and every quest entry uses.
struct QuestConstants {
  static constexpr const char* ActUpgrade = "Upgrade";
  static constexpr const char* ActCollect = "Collect";
  static constexpr const char* ActOpen = "Open";

  static constexpr const char* ContextTree = "Tree";
  static constexpr const char* ContextTouch = "Touch";
  static constexpr const char* ContextGameScene = "GameScene";

  // Same text as ActUpgrade without a clash, because an event carries its act and its goal in
  // separate fields.
  static constexpr const char* GoalUpgrade = "Upgrade";
  static constexpr const char* GoalCollect = "Collect";
  static constexpr const char* GoalGrowTree = "GrowTree";
  static constexpr const char* GoalAllBranches = "UpgradeAllBranches";
  static constexpr const char* GoalUpgradeTouch = "UpgradeTouch";
  static constexpr const char* GoalOpenForTheFirstTime = "OpenForTheFirstTime";
  static constexpr const char* GoalUnlockBranch = "UnlockBranch";
};

}  // namespace Plumvale2::GameQuests
