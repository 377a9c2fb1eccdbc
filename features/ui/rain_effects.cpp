/*
 * Draws a running rain, while a controller made in Start decides when it runs. The controller
 * calls back into ShowRain, SetBarFill and HideRain; Update moves the drops by itself for as long
 * as raining is set. OnDestroy has to cut that link, because the controller keeps a reference to
 * this component.
 */
#include "features/ui/rain_effects.h"

#include <string>

#include "audio/i_audio_ambience.h"
#include "economy/i_game_economy_controller.h"
#include "engine/time.h"
#include "features/ui/power_rain_animations.h"
#include "features/ui/rain_effects_controller.h"
#include "features/ui/service_lookup.h"

namespace Plumvale2::PowerRain::UI {

namespace {
// Reference units a drop falls per second, and the height it wraps over.
constexpr float kDropSpeed = 900;
constexpr float kFallHeight = 2200;
}  // namespace

RainEffects::RainEffects(References references)
    : powerRainAnimator(references.powerRainAnimator),
      barAnimator(references.barAnimator),
      bonusBar(references.bonusBar),
      badgeImage(references.badgeImage),
      multiplierText(references.multiplierText),
      rainGroup(references.rainGroup) {
  for (engine::RectTransform* drop : references.drops) drops.emplace_back(drop);
}

// Defaulted here because the header only forward-declares RainEffectsController, and unique_ptr
// needs the complete type to delete it.
RainEffects::~RainEffects() = default;

void RainEffects::Start() {
  using FeaturesUI::LookupService;
  auto economy =
      LookupService<::GameEconomy::IGameEconomyController>("RainEffects", "IGameEconomyController", "the rain effects");
  // Without the economy there is no rain to follow, so no controller is made; a missing ambience
  // costs only the sound.
  if (!economy) return;
  rainEffectsController = std::make_unique<RainEffectsController>(
      *this, std::move(economy), LookupService<Audio::IAudioAmbience>("RainEffects", "IAudioAmbience", "the rain ambience"));
  rainEffectsController->Init();
}

void RainEffects::OnDestroy() {
  if (rainEffectsController) rainEffectsController->Destroy();
  rainEffectsController.reset();
}

void RainEffects::Update() {
  if (!raining) return;
  const float fall = static_cast<float>(engine::Time::DeltaTime()) * kDropSpeed;
  for (const auto& handle : drops) {
    engine::RectTransform* drop = handle.Get();
    if (!drop) continue;
    engine::Vector2 at = drop->AnchoredPosition();
    at.y -= fall;
    // A frame of 1/60 s moves a drop 15 units, so one at -2190 reaches -2205 and wraps to -5;
    // adding the height instead of resetting to 0 keeps the spacing between drops.
    if (at.y < -kFallHeight) at.y += kFallHeight;
    drop->SetAnchoredPosition(at);
  }
}

void RainEffects::ShowRain(int level, int multiplier) {
  // Runs once per rain: a further call while it lasts updates the level and multiplier but neither
  // restarts the rain animation nor refills the bar.
  if (!raining) {
    raining = true;
    if (engine::GameObject* group = rainGroup.Get()) group->SetActive(true);
    if (engine::Animator* animator = powerRainAnimator.Get()) animator->SetTrigger(PowerRainAnimations::PowerRainStart);
    SetBarFill(1);
  }
  const std::string levelText = std::to_string(level);
  if (engine::Animator* bar = barAnimator.Get()) bar->SetTrigger("Level_" + levelText);
  if (engine::Image* badge = badgeImage.Get()) badge->SetSprite({kBadgeSpritePrefix + levelText});
  if (engine::Text* text = multiplierText.Get()) text->SetText(std::to_string(multiplier));
}

void RainEffects::HideRain() {
  raining = false;
  if (engine::Animator* animator = powerRainAnimator.Get()) animator->SetTrigger(PowerRainAnimations::PowerRainStop);
  if (engine::GameObject* group = rainGroup.Get()) group->SetActive(false);
}

void RainEffects::SetBarFill(float fill) {
  if (engine::Image* bar = bonusBar.Get()) bar->SetFillAmount(fill);
}

}  // namespace Plumvale2::PowerRain::UI
