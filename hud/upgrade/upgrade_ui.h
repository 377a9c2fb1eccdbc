#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/vector.h"
#include "hud/bottom_panels.h"

namespace Plumvale2::GameEconomy::UI {

class GrowTreeButtonUI;
class TouchUpgradeUI;
class UpgradeButtonUI;
class UpgradeMultiplierButtonUI;
namespace Controllers {
class UpgradeUIController;
}

// The upgrade panel's view: the panel itself (`modal`: the multiplier, the touch card and the
// close button) and, on the world-space canvas so that they follow the camera, a button at each
// active branch and the grow button at the top of the tree, taken from the object pool on each
// opening and given back on each close. It opens on OpenUpgradeUIEvent (the bottom bar sends it)
// and closes by its close button, by a growth of the tree, or by the bar (CloseUpgradeUI).
class UpgradeUI : public engine::Component, public Plumvale2::Hud::IUpgradePanel {
 public:
  // Pooled templates ("ObjectPoolConfig").
  std::string upgradeButtonTemplate;
  std::string growTreeButtonTemplate;
  engine::Handle<engine::GameObject> branchUpgradeButtonsHolder;
  engine::Handle<engine::GameObject> modal;
  engine::Handle<engine::Button> closeUpgradeUI;
  engine::Handle<UpgradeMultiplierButtonUI> upgradeMultiplierButton;
  engine::Handle<TouchUpgradeUI> touchUpgradeUI;

  UpgradeUI();
  ~UpgradeUI() override;

  void OpenUpgradeUI();
  // Every close: the "close_upgrade_screen" interstitial is asked for, the refreshes of the
  // buttons are dropped, the panel hides and the buttons go back to the pool. Closed: nothing.
  void CloseUpgradeUI() override;
  // The close button and a growth: CloseBottomUIEvent for the bar, then CloseUpgradeUI.
  void CloseByEvent();
  // A copy of the branch button template under the holder at `position` (depth 0), named
  // "UpgradeButton_<branch>"; null when the pool has none.
  UpgradeButtonUI* CreateBranchUpgradeButton(const std::string& branchName, engine::Vector3 position, int level,
                                             double price, bool interactable);
  GrowTreeButtonUI* CreateGrowTreeButton(engine::Vector3 position, const std::string& price, bool interactable,
                                         bool unlocked, int rankNeeded);
  // Every branch button, last first, then the grow button, back to the pool.
  void DestroyButtons();

  bool IsOpen() const { return isOpen; }
  const std::vector<engine::Handle<UpgradeButtonUI>>& BranchUpgradeButtons() const { return branchUpgradeButtons; }
  engine::Handle<GrowTreeButtonUI> GrowTreeButton() const { return growTreeButton; }
  Controllers::UpgradeUIController& Controller() { return *upgradeUIController; }

 protected:
  // The controller is made and initialised when the view wakes, as the panel must hear the first
  // OpenUpgradeUIEvent; the panel is built shown, so its parts wake too, and hides at Start.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<Controllers::UpgradeUIController> upgradeUIController;
  std::vector<engine::Handle<UpgradeButtonUI>> branchUpgradeButtons;
  engine::Handle<GrowTreeButtonUI> growTreeButton;
  engine::Subscription closeClick;
  bool isOpen = false;
};

}  // namespace Plumvale2::GameEconomy::UI
