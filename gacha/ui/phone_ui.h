#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/subscription.h"
#include "engine/text.h"

namespace KorvixGames {
class ICredits;
}
namespace Plumvale2::Gacha {
class IOverseersGacha;
}
namespace GameEconomy {
class IGameEconomyController;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::FamePhone::UI {

// The fame phone of the bottom bar: how many calls the fame points pay for and how far the next
// one has filled. A press spends one call's worth and makes a common draw; short of fame it sends
// the player to the shop once a branch is active. While a "Gacha" cut-scene is open, loading or
// waiting its turn, presses do nothing.
class PhoneUI final : public engine::Component {
 public:
  static constexpr const char* kFameCredit = "FameCurrency";
  static constexpr const char* kPlacement = "draw-free-gacha";
  static constexpr const char* kDrawSource = "free";

  struct Wiring {
    engine::Image* barFill = nullptr;
    engine::Text* phoneCallsAmountText = nullptr;
    engine::Animator* phoneAnimator = nullptr;
    engine::Button* button = nullptr;
    // Greyed out while no call is paid for.
    engine::Image* phonePicture = nullptr;
  };
  // A null service is looked up in the service locator at start.
  struct Services {
    std::shared_ptr<KorvixGames::ICredits> credits;
    std::shared_ptr<Gacha::IOverseersGacha> gacha;
    std::shared_ptr<::GameEconomy::IGameEconomyController> economy;
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  };

  explicit PhoneUI(Wiring wiring, Services services = {});

  // How the bar opens the shop (closing its own state first); without one, a press short of fame
  // does nothing.
  void SetOpenShop(std::function<void()> openShop) { this->openShop = std::move(openShop); }

  void Press();
  int Calls() const { return calls; }
  // The cost of a call; none when the cost asset did not load (the phone is then off).
  std::optional<float> Cost() const { return cost; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Refresh();

  Wiring wiring;
  Services services;
  std::function<void()> openShop;
  std::optional<float> cost;
  int calls = 0;
  engine::Subscription creditChanged, click;
};

}  // namespace Plumvale2::FamePhone::UI
