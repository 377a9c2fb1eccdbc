/*
 * Turns each overseer or gacha action into one named event with its parameters and hands it to the
 * analytics object given at construction. Most methods use only their arguments; the assign popup
 * also asks the overseer service for the state of the tier.
 */
#include "overseers/overseer_analytics.h"

#include <stdexcept>

#include "foundation/game_services.h"
#include "overseers/i_overseer_service.h"

namespace Plumvale2::OverseerService {

using KorvixGames::AnalyticsParameter;

OverseerAnalytics::OverseerAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics)
    : analytics(std::move(analytics)) {
  // The parameter has the member's name and has been moved from by now, so the check must go
  // through this.
  if (!this->analytics) throw std::invalid_argument("OverseerAnalytics: analytics can not be null");
}

void OverseerAnalytics::LogOverseerScreenOpened() { analytics->SendEvent("overseer_menu", {}); }

void OverseerAnalytics::LogOverseerScreenCardSelected(const std::string& overseerId) {
  analytics->SendEvent("overseer_menu_pick", {AnalyticsParameter("overseer_name", overseerId)});
}

// Assumes a rise of exactly one level: newLevel 5 is sent as level_before 4 and level_after 5.
void OverseerAnalytics::LogOverseerLevelUp(const std::string& overseerId, int newLevel, bool isRankUp) {
  analytics->SendEvent("overseer_menu_levelup", {AnalyticsParameter("overseer_name", overseerId),
                                                 AnalyticsParameter("level_before", static_cast<double>(newLevel - 1)),
                                                 AnalyticsParameter("level_after", static_cast<double>(newLevel)),
                                                 AnalyticsParameter("rank_up", isRankUp ? "yes" : "no")});
}

void OverseerAnalytics::LogOverseerAssigned(const std::string& overseerId, int branchId) {
  analytics->SendEvent("overseer_assigned", {AnalyticsParameter("overseer_name", overseerId),
                                             AnalyticsParameter("branch_id", static_cast<double>(branchId))});
}

void OverseerAnalytics::LogOverseerAssignPopupOpened(int tierIndex) {
  // Looked up on every call, so no pointer to the service is held here.
  const auto service = ServiceLocator::GameServices::GetService<IOverseerService>();
  // Tested from left to right, so a missing service or allocation stops the chain before it is
  // dereferenced and the popup is reported as "assign".
  const bool occupied =
      service && service->OverseerTreeAllocation() && service->OverseerTreeAllocation()->GetEquippedOverseerAt(tierIndex);
  analytics->SendEvent("overseer_assign_popup", {AnalyticsParameter("popup_state", occupied ? "change" : "assign")});
}

// The quantity is fixed at 1, so one call stands for one reward.
void OverseerAnalytics::LogGachaCollected(const std::string& gachaType, const std::string& overseerReward) {
  analytics->SendEvent("gacha_collected", {AnalyticsParameter("gacha_type", gachaType),
                                           AnalyticsParameter("overseer_reward", overseerReward),
                                           AnalyticsParameter("reward_quantity", 1.0)});
}

}  // namespace Plumvale2::OverseerService
