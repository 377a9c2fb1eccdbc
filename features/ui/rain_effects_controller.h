#pragma once

#include <memory>

#include "engine/subscription.h"
#include "foundation/i_ui_controller.h"

namespace GameEconomy {
class IGameEconomyController;
}
namespace Plumvale2::Audio {
class IAudioAmbience;
}

namespace Plumvale2::PowerRain::UI {

class RainEffects;

// Follows the rain: its start (level log2 of the multiplier), its seconds and its end. Init reads
// the current state, so a rain resumed at launch shows even when the panel resumed it first.
class RainEffectsController final : public UIService::IUIController {
 public:
  RainEffectsController(RainEffects& rainEffects, std::shared_ptr<::GameEconomy::IGameEconomyController> economy,
                        std::shared_ptr<Audio::IAudioAmbience> ambience);
  ~RainEffectsController() override;
  RainEffectsController(const RainEffectsController&) = delete;
  RainEffectsController& operator=(const RainEffectsController&) = delete;

  void Init() override;
  void Destroy() override;

  void OnRainStarted(int multiplier);
  void OnRainSecond(float remaining, float total);
  void OnRainEnded();

 private:
  RainEffects& rainEffects;
  std::shared_ptr<::GameEconomy::IGameEconomyController> economy;
  std::shared_ptr<Audio::IAudioAmbience> ambience;
  engine::Subscription started, updated, ended;
  bool initialised = false;
};

}  // namespace Plumvale2::PowerRain::UI
