#pragma once

#include "hud/i_float_roller.h"

namespace FeedbackValueEffect {

// A roller that closes its gap in announced steps, one share per step performed.
class IStepFloatRoller : public IFloatRoller {
 public:
  virtual void AddSteps(int steps) = 0;
  virtual void PerformStep() = 0;
};

}  // namespace FeedbackValueEffect
