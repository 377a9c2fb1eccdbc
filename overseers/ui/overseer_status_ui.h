#pragma once

#include <string>

#include "engine/culture_info.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "overseers/overseer_info.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// The level and the bonuses of the overseer's current level: the income multiplier (shown only
// above 1), the share of money it collects and the fruit it drops per minute (each shown only
// when it has that collector).
class OverseerStatusUI final : public engine::Component {
 public:
  struct Wiring {
    engine::GameObject* multiplierGroup = nullptr;
    engine::GameObject* moneyCollectorGroup = nullptr;
    engine::GameObject* fruitCollectorGroup = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* multiplierText = nullptr;
    engine::Text* moneyCollectorText = nullptr;
    engine::Text* fruitCollectorText = nullptr;
  };

  explicit OverseerStatusUI(Wiring wiring) : wiring(wiring) {}

  // The overseer must be unlocked (its level has a row).
  void Setup(const OverseerInfo& overseer);

  // "0.##" in `culture`.
  static std::string MultiplierText(double moneyBoost, const engine::CultureInfo& culture);
  // `autoMoneyCollect` x 100 as "{0:0.##}%".
  static std::string MoneyCollectorText(double autoMoneyCollect);
  // 60 / seconds; a wait not above 0 (or not finite) drops no fruit, so 0.
  static double FruitPerMinute(double secondsBetweenFruit);
  static std::string FruitCollectorText(double secondsBetweenFruit);

 private:
  Wiring wiring;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
