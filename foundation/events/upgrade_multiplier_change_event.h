#pragma once

#include "foundation/kx_event.h"

namespace GameEconomy {

// The quantity chosen in the upgrade panel. Only declared here: the economy model defines its
// members (with this underlying type).
enum class UpgradeMultiplierState : int;

// Declared for the upgrade panel's quantity changes; nothing sends or listens to it yet.
class UpgradeMultiplierChangeEvent : public KXUnity::Events::KXEvent {
 public:
  UpgradeMultiplierState CurrentState{};
};

}  // namespace GameEconomy
