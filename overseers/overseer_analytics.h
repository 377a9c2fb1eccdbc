#pragma once

#include <memory>
#include <string>

#include "foundation/i_analytics.h"

namespace Plumvale2::OverseerService {

// The one sender of the overseer and gacha analytics events.
class OverseerAnalytics {
 public:
  // Throws std::invalid_argument without analytics.
  explicit OverseerAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics);

  // "overseer_menu"
  void LogOverseerScreenOpened();
  // "overseer_menu_pick" (overseer_name)
  void LogOverseerScreenCardSelected(const std::string& overseerId);
  // "overseer_menu_levelup" (overseer_name, level_before = newLevel - 1, level_after = newLevel,
  // rank_up "yes"/"no")
  void LogOverseerLevelUp(const std::string& overseerId, int newLevel, bool isRankUp);
  // "overseer_assigned" (overseer_name, branch_id = the tier index)
  void LogOverseerAssigned(const std::string& overseerId, int branchId);
  // "overseer_assign_popup" (popup_state "change" when the tier holds an overseer, else "assign");
  // the tier is looked up through the overseer service of the service locator.
  void LogOverseerAssignPopupOpened(int tierIndex);
  // "gacha_collected" (gacha_type, overseer_reward, reward_quantity 1)
  void LogGachaCollected(const std::string& gachaType, const std::string& overseerReward);

 private:
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
};

}  // namespace Plumvale2::OverseerService
