#include "hud/linear_feedback_effect.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "foundation/game_services.h"
#include "hud/feedback_value.h"
#include "hud/i_feedback_trigger.h"
#include "hud/linear_float_roller.h"

namespace FeedbackValueEffect {

void LinearFeedbackEffect::PerformFeedback(std::shared_ptr<FeedbackValue> value,
                                           std::function<void()> finishCallback) {
  if (!value) return;
  if (!value->Roller) {
    auto roller = std::make_shared<LinearFloatRoller>(maxRollingTime, valueRollPerSecond);
    roller->SetValueNoAnim(value->DisplayedValue());
    InstallRoller(value, roller);
    // The target is set before the routine starts, so a delay of 0 cannot find it still at rest.
    roller->SetTargetValue(value->RealValue());
    RollToRealValue(value, roller, initialDelay, std::move(finishCallback));
    return;
  }
  value->Roller->SetTargetValue(value->RealValue());
}

}  // namespace FeedbackValueEffect
