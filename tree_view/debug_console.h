#pragma once

#include "engine/component.h"

namespace Plumvale2 {

// The in-game debug console's object: switched off as soon as it starts.
class DebugConsole : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace Plumvale2
