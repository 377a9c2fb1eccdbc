/*
 * Turns the overseer's current level into label texts and shows or hides the group of each bonus.
 * Setup takes a bonus, switches its group, and writes the text only if the group is shown. The
 * static helpers do the arithmetic and formatting, so they work without wired objects. Setup skips
 * wiring pointers that are null.
 */
#include "overseers/ui/overseer_status_ui.h"

#include <cmath>

#include "engine/text_format.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

std::string OverseerStatusUI::MultiplierText(double moneyBoost, const engine::CultureInfo& culture) {
  return engine::Format(culture, "{0:0.##}", moneyBoost);
}

std::string OverseerStatusUI::MoneyCollectorText(double autoMoneyCollect) {
  return engine::Format("{0:0.##}%", autoMoneyCollect * 100);
}

double OverseerStatusUI::FruitPerMinute(double secondsBetweenFruit) {
  // NaN fails the > test too, and 0 would otherwise divide to infinity. A wait of 12 seconds gives
  // 60 / 12 = 5.
  if (!(secondsBetweenFruit > 0) || !std::isfinite(secondsBetweenFruit)) return 0;
  return 60.0 / secondsBetweenFruit;
}

std::string OverseerStatusUI::FruitCollectorText(double secondsBetweenFruit) {
  return engine::Format("{0:0.##}", FruitPerMinute(secondsBetweenFruit));
}

void OverseerStatusUI::Setup(const OverseerInfo& overseer) {
  const auto* row = overseer.CurrentLevelData();
  if (wiring.levelText) wiring.levelText->SetText(std::to_string(overseer.Level()));
  // The level is already written here; without a row the groups and their texts stay as they were.
  if (!row) return;
  const double boost = overseer.MoneyBoost();
  if (wiring.multiplierGroup) wiring.multiplierGroup->SetActive(boost > 1);
  if (boost > 1 && wiring.multiplierText)
    wiring.multiplierText->SetText(MultiplierText(boost, engine::CultureInfo::Current()));
  const bool money = overseer.HasAutoMoneyCollector();
  if (wiring.moneyCollectorGroup) wiring.moneyCollectorGroup->SetActive(money);
  if (money && wiring.moneyCollectorText) wiring.moneyCollectorText->SetText(MoneyCollectorText(row->AutoMoneyCollect));
  const bool fruit = overseer.HasAutoFruitCollector();
  if (wiring.fruitCollectorGroup) wiring.fruitCollectorGroup->SetActive(fruit);
  if (fruit && wiring.fruitCollectorText)
    wiring.fruitCollectorText->SetText(FruitCollectorText(row->SecondsBetweenFruitCollection));
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
