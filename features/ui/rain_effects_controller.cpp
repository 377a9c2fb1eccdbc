/*
 * Turns the power rain's timer events into calls on RainEffects and switches the ambience between
 * rain and gameplay. Init subscribes the handlers and Destroy drops them; both are guarded by
 * initialised, so repeated calls do nothing. The handlers capture this, so the subscriptions must
 * not outlive the object.
 */
#include "features/ui/rain_effects_controller.h"

#include <cmath>

#include "audio/ambience_config.h"
#include "audio/i_audio_ambience.h"
#include "economy/i_game_economy_controller.h"
#include "features/power_rain_controller.h"
#include "features/ui/rain_effects.h"
#include "features/ui/service_lookup.h"

namespace Plumvale2::PowerRain::UI {

RainEffectsController::RainEffectsController(RainEffects& rainEffects,
                                             std::shared_ptr<::GameEconomy::IGameEconomyController> economy,
                                             std::shared_ptr<Audio::IAudioAmbience> ambience)
    : rainEffects(rainEffects), economy(std::move(economy)), ambience(std::move(ambience)) {}

RainEffectsController::~RainEffectsController() { Destroy(); }

void RainEffectsController::Init() {
  if (initialised) return;
  initialised = true;
  PowerRainController* rain = economy->PowerRainController();
  // initialised stays true here, so another Init does not retry unless Destroy has run in between.
  if (!rain) return;
  started = rain->BonusTimerStarted.Add([this](int multiplier) { OnRainStarted(multiplier); });
  updated = rain->BonusTimerUpdated.Add([this](float remaining, float total) { OnRainSecond(remaining, total); });
  ended = rain->BonusTimerEnded.Add([this](int) { OnRainEnded(); });
  if (rain->GetPowerRainState() == PowerRainState::Raining) OnRainStarted(rain->BonusMultiplier);
}

void RainEffectsController::Destroy() {
  if (!initialised) return;
  initialised = false;
  started.Reset();
  updated.Reset();
  ended.Reset();
}

void RainEffectsController::OnRainStarted(int multiplier) {
  // Read before ShowRain, which sets the flag; read afterwards it would be true each time and the
  // rain ambience would never start.
  const bool wasRaining = rainEffects.IsRaining();
  // A multiplier of 8 gives level 3; rounding below keeps a float result just under a whole number
  // from being cut to the level beneath.
  const float level = std::log2(static_cast<float>(multiplier));
  rainEffects.ShowRain(static_cast<int>(std::lround(level)), multiplier);
  // A rain already shown (read in Init, then resumed by the panel) keeps its ambience playing.
  if (!wasRaining && ambience) ambience->SetAmbience(Audio::AmbienceConfig::Rain());
}

void RainEffectsController::OnRainSecond(float remaining, float total) {
  rainEffects.SetBarFill(FeaturesUI::FillOf(remaining, total));
}

void RainEffectsController::OnRainEnded() {
  rainEffects.HideRain();
  if (ambience) ambience->SetAmbience(Audio::AmbienceConfig::Gameplay());
}

}  // namespace Plumvale2::PowerRain::UI
