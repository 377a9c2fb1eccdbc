/*
 * Writes the touch card's level, costs, stars and milestone bar into its widgets, skipping a
 * widget whose handle yields null. Awake forwards button clicks to OnUpgradeClicked and starts the
 * controller, which calls UpdateCurrentState when the panel opens. OnDestroy undoes both.
 */
#include "hud/upgrade/touch_upgrade_ui.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/text_format.h"
#include "foundation/currency_abbreviator.h"
#include "hud/upgrade/touch_upgrade_ui_controller.h"

namespace Plumvale2::GameEconomy::UI {

using Plumvale2::Utils::CurrencyAbbreviator;

TouchUpgradeUI::TouchUpgradeUI()
    : touchUpgradeUIController(std::make_unique<Controllers::TouchUpgradeUIController>(this)) {}

// Defined here because unique_ptr needs the controller's complete type to delete it, and the
// header only forward-declares it.
TouchUpgradeUI::~TouchUpgradeUI() = default;

void TouchUpgradeUI::Awake() {
  if (auto* button = UpgradeButton.Get()) {
    click = button->onClick.Add([this] { OnUpgradeClicked.Invoke(); });
    button->SetInteractable(CanUpgrade);
  }
  touchUpgradeUIController->Init();
}

void TouchUpgradeUI::OnDestroy() {
  // Unregisters the controller, which holds a raw pointer to this card, before the card goes away.
  touchUpgradeUIController->Destroy();
  click.Reset();
  OnUpgradeClicked.Clear();
}

void TouchUpgradeUI::UpdateTexts(int level, double price, double capacity, double increment) {
  if (auto* text = TextLevel.Get()) text->SetText(engine::Format("{0}", level));
  if (auto* text = UpgradeCostText.Get()) text->SetText(CurrencyAbbreviator::Abbreviate(price));
  if (auto* text = TouchCollectCapacity.Get()) text->SetText(CurrencyAbbreviator::Abbreviate(capacity));
  if (auto* text = UpgradeValueIncrement.Get()) text->SetText(CurrencyAbbreviator::Abbreviate(increment));
}

void TouchUpgradeUI::UpdateStars(int milestoneLevel) {
  auto* animator = StarsAnimator.Get();
  if (animator == nullptr) return;
  if (milestoneLevel <= 0) {
    animator->SetInteger(kStarsNumber, 0);
    animator->SetTrigger(milestonesTiersAnimations[0]);
    return;
  }
  // Milestone 7 gives 2 stars; 10 leaves remainder 0 and shows 5.
  const int inColour = milestoneLevel % 5;
  animator->SetInteger(kStarsNumber, inColour == 0 ? 5 : inColour);
  // Subtracting 1 keeps milestone 10 in silver, (10 - 1) / 5 = 1, and min holds 16 and above at
  // gold.
  animator->SetTrigger(milestonesTiersAnimations[static_cast<std::size_t>(std::min((milestoneLevel - 1) / 5, 2))]);
}

void TouchUpgradeUI::UpdateUpgradeBar(int lastMilestone, int nextMilestone, int level) {
  auto* bar = UpgradesBar.Get();
  if (bar == nullptr) return;
  if (nextMilestone <= lastMilestone) {
    bar->SetFillAmount(1);
    return;
  }
  // Level 30 between 25 and 50 gives 5 / 25 = 0.2; without the casts integer division would give
  // 0.
  const float fill = static_cast<float>(level - lastMilestone) / static_cast<float>(nextMilestone - lastMilestone);
  bar->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

void TouchUpgradeUI::UpdateCurrentState() { gameObject()->SetActive(!isHidden); }

// Leaves isHidden unchanged, so the next opening of the panel can override this.
void TouchUpgradeUI::SetEnabled(bool enabled) { gameObject()->SetActive(enabled); }

void TouchUpgradeUI::UpdateUpgradeButtonState(bool interactable) {
  if (auto* button = UpgradeButton.Get()) button->SetInteractable(interactable);
}

}  // namespace Plumvale2::GameEconomy::UI
