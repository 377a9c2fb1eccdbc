#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "hud/feedback_effect_component.h"

namespace engine {
class Random;
}

namespace FeedbackValueEffect {

class IFeedbackTrigger;
class IStepFloatRoller;

// Icons of a currency spring out of a spawn point, hover, fly to the HUD counter, and each
// arriving icon pushes the counter up by its share while the number rolls smoothly. Everything
// runs on unscaled time. Reachable through IFeedbackTrigger under `effectId` while enabled.
//
// Disabling or destroying the effect ends its animations: its particles go, and the values it
// was rolling keep the number they show, without a roller, and without their finish callbacks.
class CurrencyToHudFeedbackEffect final : public FeedbackEffectComponent {
 public:
  CurrencyToHudFeedbackEffect() : FeedbackEffectComponent("currencyTOHud001", "CurrencyToHudFeedbackEffect") {}

  // Settings, as the scene sets them before the effect wakes.
  engine::Sprite particleSprite;
  float particleScale = 1;
  int minParticles = 1;
  int maxParticle = 15;
  float expectedValueOfParticle = 25;  // currency value of one particle
  // Where particles appear; a shop tile or quest card points it at itself before a reward.
  engine::Handle<engine::GameObject> particleSpawn;
  engine::Handle<engine::GameObject> target;  // where particles fly
  float spawnScaleDuration = 0.2f;
  float positionSpread = 300;  // half-width of the hover offset on each screen axis
  float initialPositioningTime = 0.4f;
  float delayMin = 0.1f;
  float delayMax = 0.5f;
  float particleSpeedMin = 300;  // units per second
  float particleSpeedMax = 500;
  std::vector<engine::Ease> easeList{engine::Ease::Linear};  // each flight axis picks one
  float particleVanishScaleTime = 0.1f;
  float valueRollingTimePerParticle = 0.2f;
  float maxValueRollingTime = 0.8f;
  float valueToTest = 10;
  engine::Handle<engine::Text> textToUpdateOnTest;

  void PerformFeedback(std::shared_ptr<FeedbackValue> feedbackValue, std::function<void()> finishCallback) override;

  // gap / expectedValueOfParticle rounded half to even, limited to maxParticle above and then to
  // minParticles below (a gain of 0 or a drop still gives minParticles).
  int CalculateParticlesToSpawn(double gap) const;

  // Editor menu: adds valueToTest to a private test value and animates it.
  void TestFeedback();

  // The source of the random draws (engine::Random::Default() unless set); must outlive this.
  void SetRandom(engine::Random& random) { random_ = &random; }

 protected:
  // Also removes the particles in flight.
  void StopAnimations() override;

 private:
  void SpawnParticle(const std::shared_ptr<FeedbackValue>& value, const std::shared_ptr<IStepFloatRoller>& roller);
  engine::Ease RandomEase();
  engine::Random& Rng();

  std::vector<engine::Handle<engine::GameObject>> particles;
  std::shared_ptr<FeedbackValue> testFeedbackValueCache;
  engine::Random* random_ = nullptr;
};

}  // namespace FeedbackValueEffect
