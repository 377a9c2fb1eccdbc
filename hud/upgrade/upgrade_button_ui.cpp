/*
 * Shows a price and a level on two buttons and forwards the clicks of each to its own event. Awake
 * subscribes to both buttons once, and OnDestroy ends those subscriptions.
 */
#include "hud/upgrade/upgrade_button_ui.h"

#include "engine/text_format.h"

namespace Plumvale2::GameEconomy::UI {

void UpgradeButtonUI::Awake() {
  if (auto* button = UpgradeButton.Get()) upgradeClick = button->onClick.Add([this] { OnUpgradeClickCallback.Invoke(); });
  if (auto* button = InfoButton.Get()) infoClick = button->onClick.Add([this] { OnInfoClickCallback.Invoke(); });
}

// Drops only the listeners' callbacks, so they must be added again after each deactivation, while
// the click subscriptions stay.
void UpgradeButtonUI::OnDisable() {
  OnUpgradeClickCallback.Clear();
  OnInfoClickCallback.Clear();
}

void UpgradeButtonUI::OnDestroy() {
  upgradeClick.Reset();
  infoClick.Reset();
  OnUpgradeClickCallback.Clear();
  OnInfoClickCallback.Clear();
}

void UpgradeButtonUI::UpdateTexts(int level, const std::string& price) {
  if (auto* text = UpgradeButtonText.Get()) text->SetText(price);
  if (auto* text = InfoButtonText.Get()) text->SetText(engine::Format(kLevelFormat, level));
}

void UpgradeButtonUI::UpdateState(const std::string& price, int level, bool interactable) {
  UpdateTexts(level, price);
  SetInteractable(interactable);
}

// Switches the upgrade button alone; the info button is left as it is.
void UpgradeButtonUI::SetInteractable(bool interactable) {
  if (auto* button = UpgradeButton.Get()) button->SetInteractable(interactable);
}

}  // namespace Plumvale2::GameEconomy::UI
