#include "hud/linear_feedback_effect.h"

#include <algorithm>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/time.h"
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
    std::shared_ptr<IFloatRoller> installed = roller;
    const double delay = initialDelay;
    Routines().Start([value, installed, delay, finishCallback](std::stop_token token) {
      return RollValue(value, installed, delay, finishCallback, std::move(token));
    });
    return;
  }
  value->Roller->SetTargetValue(value->RealValue());
}

engine::Task<void> LinearFeedbackEffect::RollValue(std::shared_ptr<FeedbackValue> value,
                                                   std::shared_ptr<IFloatRoller> roller, double initialDelay,
                                                   std::function<void()> finishCallback, std::stop_token token) {
  // A zero delay still waits a frame, so the first update has a frame time to move by.
  if (initialDelay > 0) {
    co_await engine::Delay(initialDelay, engine::TimeKind::Real, token);
  } else {
    co_await engine::NextFrame(token);
  }
  for (;;) {
    value->Update(static_cast<float>(engine::Time::UnscaledDeltaTime()));
    if (value->DisplayedValue() == value->RealValue()) break;
    co_await engine::NextFrame(token);
  }
  if (value->Roller == roller) value->Roller.reset();
  if (finishCallback) finishCallback();
}

}  // namespace FeedbackValueEffect
