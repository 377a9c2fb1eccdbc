#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "overseers/i_overseer_collection.h"
#include "overseers/i_overseer_tree_allocation.h"
#include "overseers/overseer_analytics.h"
#include "storage/i_persistent_data.h"

namespace Plumvale2::OverseerService {

// The allocation kept whole under "EquippedOverseers" of the key-value store, as a JSON object of
// tier index (decimal member name) to overseer id.
class OverseerTreeAllocation final : public IOverseerTreeAllocation {
 public:
  static constexpr const char* kEquippedOverseersKey = "EquippedOverseers";

  // Reads the stored allocation with the key-value store of the service locator (std::logic_error
  // when none is registered) and drops, without writing back, every entry whose overseer is
  // unknown or locked, and every later entry of an overseer already seen on a lower tier.
  static std::shared_ptr<OverseerTreeAllocation> Create(std::shared_ptr<IOverseerCollection> collection,
                                                        std::shared_ptr<OverseerAnalytics> analytics);

  OverseerTreeAllocation(std::shared_ptr<IOverseerCollection> collection, std::shared_ptr<OverseerAnalytics> analytics,
                         std::shared_ptr<KorvixGames::IPersistentData> persistentData,
                         std::map<int, std::string> equippedOverseers);

  AllocationEvent::View& OnEquippedOverseerInTreeRank() override { return onEquipped; }
  AllocationEvent::View& OnUnequippedOverseerInTreeRank() override { return onUnequipped; }

  // Also refuses, with an error logged, an overseer that is not an unlocked one of the
  // collection, so the level values of every equipped overseer exist.
  void EquipOverseer(const std::string& overseerId, int treeRank) override;
  void RemoveEquippedOverseer(int treeRank) override;
  std::shared_ptr<OverseerInfo> GetEquippedOverseerAt(int treeRank) const override;
  int GetOverseerTierIndex(const std::string& overseerId) const override;
  std::vector<std::string> GetAllEquippedOverseers() const override;

 private:
  void Store();

  std::shared_ptr<IOverseerCollection> collection;
  std::shared_ptr<OverseerAnalytics> analytics;
  std::shared_ptr<KorvixGames::IPersistentData> persistentData;
  std::map<int, std::string> equippedOverseers;
  AllocationEvent onEquipped;
  AllocationEvent onUnequipped;
};

}  // namespace Plumvale2::OverseerService
