#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/subscription.h"
#include "engine/text.h"

namespace Plumvale2::GameEconomy::UI {

namespace Controllers {
class TouchUpgradeUIController;
}

// The upgrade panel's card for the touch collector (the player's swipe strength): level, price of
// the chosen quantity, capacity and its gain, milestone stars and the bar to the next milestone.
// It shows itself on every opening of the panel unless hidden (no branch active yet).
class TouchUpgradeUI : public engine::Component {
 public:
  static constexpr const char* kStarsNumber = "StarsNumber";

  TouchUpgradeUI();
  ~TouchUpgradeUI() override;

  engine::Handle<engine::Text> TextLevel;
  engine::Handle<engine::Text> UpgradeCostText;
  engine::Handle<engine::Text> TouchCollectCapacity;
  engine::Handle<engine::Text> UpgradeValueIncrement;
  engine::Handle<engine::Animator> StarsAnimator;
  engine::Handle<engine::Image> UpgradesBar;
  engine::Handle<engine::Button> UpgradeButton;
  engine::Event<> OnUpgradeClicked;
  // Read when the card wakes: the button's first interactable state.
  bool CanUpgrade = false;
  bool isHidden = false;

  void UpdateTexts(int level, double price, double capacity, double increment);
  // "StarsNumber" 1 to 5 within the colour, and the colour's trigger: bronze for milestones 1-5,
  // silver for 6-10, gold from 11; 0 stars, bronze, at milestone 0 or less.
  void UpdateStars(int milestoneLevel);
  // The fill from the last milestone to the next, always within 0..1: full at or past the next,
  // and full when the next is not above the last (the table has no further milestone).
  void UpdateUpgradeBar(int lastMilestone, int nextMilestone, int level);
  // Active exactly when not hidden.
  void UpdateCurrentState();
  void SetEnabled(bool enabled);
  void UpdateUpgradeButtonState(bool interactable);

  const std::vector<std::string>& MilestonesTiersAnimations() const { return milestonesTiersAnimations; }

 protected:
  // The card sits in the panel, which is hidden before its first opening: it connects itself
  // when it wakes, so it hears that opening too.
  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<Controllers::TouchUpgradeUIController> touchUpgradeUIController;
  const std::vector<std::string> milestonesTiersAnimations{"SetBronze", "SetSilver", "SetGold"};
  engine::Subscription click;
};

}  // namespace Plumvale2::GameEconomy::UI
