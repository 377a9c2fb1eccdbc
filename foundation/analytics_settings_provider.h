/*
 * Holds the analytics service, a list of placement names and one event behind a read interface.
 * Start-up supplies the settings through the constructor or the setters, and readers then get them
 * through the overrides.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/i_analytics_settings_provider.h"

namespace Plumvale2 {

class AnalyticsSettingsProvider final : public IAnalyticsSettingsProvider {
 public:
  // Until the setters run, Analytics() is null and the placement list is empty.
  AnalyticsSettingsProvider() = default;
  AnalyticsSettingsProvider(std::shared_ptr<KorvixGames::IAnalytics> analytics, std::vector<std::string> placements);

  std::shared_ptr<KorvixGames::IAnalytics> Analytics() const override { return analytics; }
  // A reference to the member: a later setter call changes what its holder sees.
  const std::vector<std::string>& CumulativeTransactionsPlacements() const override { return placements; }
  CumulativeTransactionEvent& OnLogCumulativeTransaction() override { return onLogCumulativeTransaction; }

  // Start-up fills the two settings directly.
  void SetAnalytics(std::shared_ptr<KorvixGames::IAnalytics> value) { analytics = std::move(value); }
  void SetCumulativeTransactionsPlacements(std::vector<std::string> value) { placements = std::move(value); }

 private:
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
  std::vector<std::string> placements;
  CumulativeTransactionEvent onLogCumulativeTransaction;
};

}  // namespace Plumvale2
