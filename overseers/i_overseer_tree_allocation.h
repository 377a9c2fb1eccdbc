#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "overseers/overseer_info.h"

namespace Plumvale2::OverseerService {

// Which overseer sits on which tree tier: at most one overseer per tier, one tier per overseer.
// Events are raised after the change they report. Main thread only.
class IOverseerTreeAllocation {
 public:
  // (overseer id, tier index)
  using AllocationEvent = engine::Event<const std::string&, int>;

  virtual ~IOverseerTreeAllocation() = default;

  // Raised when an overseer is put on a tier. It also stands for the removal of whatever
  // overseer held the tier before, which gets no unequip event of its own.
  virtual AllocationEvent::View& OnEquippedOverseerInTreeRank() = 0;
  virtual AllocationEvent::View& OnUnequippedOverseerInTreeRank() = 0;

  // Moves the overseer to the tier (an unequip event for its old tier first). Nothing happens
  // when the tier already holds it.
  virtual void EquipOverseer(const std::string& overseerId, int treeRank) = 0;
  // Empties the tier and stores the allocation, even when the tier was empty.
  virtual void RemoveEquippedOverseer(int treeRank) = 0;
  // Null for an empty tier.
  virtual std::shared_ptr<OverseerInfo> GetEquippedOverseerAt(int treeRank) const = 0;
  // -1 when the overseer sits on no tier.
  virtual int GetOverseerTierIndex(const std::string& overseerId) const = 0;
  // The ids of every equipped overseer, by ascending tier index.
  virtual std::vector<std::string> GetAllEquippedOverseers() const = 0;
};

}  // namespace Plumvale2::OverseerService
