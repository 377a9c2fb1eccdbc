#pragma once

#include <memory>
#include <string>

#include "engine/event.h"
#include "overseers/i_overseer_collection.h"
#include "overseers/i_overseer_level_up_service.h"
#include "overseers/i_overseer_tree_allocation.h"

namespace Plumvale2::OverseerService {

class OverseerAnalytics;

// The overseer feature: its collection, tier allocation, level-up and analytics, and the tokens.
// Main thread only.
class IOverseerService {
 public:
  using UnlockedEvent = engine::Event<const std::string&>;

  virtual ~IOverseerService() = default;

  // Raised with the overseer id when an overseer receives its first token, before its Updated.
  virtual UnlockedEvent::View& OnOverseerUnlocked() = 0;
  virtual std::shared_ptr<IOverseerCollection> OverseerCollection() const = 0;
  virtual std::shared_ptr<IOverseerTreeAllocation> OverseerTreeAllocation() const = 0;
  virtual std::shared_ptr<IOverseerLevelUpService> OverseerLevelUpService() const = 0;
  // Qualified because the method has the type's name.
  virtual std::shared_ptr<::Plumvale2::OverseerService::OverseerAnalytics> OverseerAnalytics() const = 0;
  // Adds tokens; the first token unlocks the overseer at level 1. Unknown ids do nothing.
  virtual void AddOverseerToken(const std::string& overseerId, int quantity) = 0;
  // Takes tokens, never below 0; the overseer keeps its unlock and level. Unknown ids do nothing.
  virtual void RemoveOverseerToken(const std::string& overseerId, int quantity) = 0;
};

}  // namespace Plumvale2::OverseerService
