#pragma once

#include <string>

#include "engine/event.h"

namespace Plumvale2::OverseerService {

// Levelling an overseer up with tokens and fruit. Main thread only.
class IOverseerLevelUpService {
 public:
  using LeveledUpEvent = engine::Event<const std::string&>;

  virtual ~IOverseerLevelUpService() = default;

  // Raised with the overseer id after the overseer's own Updated.
  virtual LeveledUpEvent::View& OnOverseerLeveledUp() = 0;
  // Unlocked, below MaxLevel, and the tokens and fruit of the current level row are at hand.
  virtual bool CanLevelUp(const std::string& overseerId) const = 0;
  // Pays the current row's costs and goes up one level; false, changing nothing, when CanLevelUp
  // does not hold.
  virtual bool LevelUp(const std::string& overseerId) = 0;
};

}  // namespace Plumvale2::OverseerService
