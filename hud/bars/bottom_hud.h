#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/owned_event.h"
#include "engine/subscription.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_controller.h"
#include "hud/bottom_panels.h"

namespace Plumvale2 {
class BackKeyAction;
class IBackKeyService;
}  // namespace Plumvale2
namespace Plumvale2::UIService {
class IUIMediator;
}
namespace Plumvale2::OverseerService {
class IOverseerService;
}

namespace Plumvale2::Hud {

// The bottom bar: the menu that opens the upgrade, power-rain and landmarks panels, the shop and
// the overseer screen, one click per 0.5 s over all five buttons, a back-key action per opened
// panel, and closing by CloseBottomUIEvent. A panel that is not wired has its button hidden.
class BottomHud : public engine::Component {
 public:
  // The click lock, in scaled game time.
  static constexpr float buttonsDelay = 0.5f;

  // What the scene builder wires.
  struct References {
    engine::Button* upgradeButton = nullptr;
    engine::Button* powerRainButtonReady = nullptr;
    engine::Button* landmarksButtonReady = nullptr;
    engine::Button* shopButtonReady = nullptr;
    engine::Button* overseersButtonReady = nullptr;
    engine::GameObject* overseersButtonGroup = nullptr;
    engine::Animator* BottomHudAnimator = nullptr;
    // Shown and hidden as one object: what a child hides of itself stays hidden.
    engine::GameObject* LeftHud = nullptr;
  };

  explicit BottomHud(References references);
  ~BottomHud() override;

  // The panels; each may be set or replaced at any time, and its button follows.
  void SetUpgradePanel(engine::Handle<IUpgradePanel> panel);
  void SetPowerRainPanel(engine::Handle<IPowerRainPanel> panel);
  // The landmarks screen opens on LandmarksButtonClicked; the bar needs only to know it is there.
  void SetLandmarksScreen(engine::Handle<engine::GameObject> screen);
  void SetShop(engine::Handle<IFullScreenMenu> shop);
  void SetOverseerScreen(engine::Handle<IFullScreenMenu> screen);
  void SetBackKeyDelay(float seconds) { backKeyDelay = seconds; }

  // Raised after the matching panel opened.
  engine::OwnedEvent<BottomHud> UpgradeButtonClicked;
  engine::OwnedEvent<BottomHud> PowerRainButtonClicked;
  engine::OwnedEvent<BottomHud> LandmarksButtonClicked;

  // Each opens its panel; ignored inside the click lock and when the panel is not wired.
  void OnUpgradeButtonClicked();
  void OnPowerRainButtonClicked();
  void OnLandmarksButtonClicked();
  void OnShopButtonClicked();
  void OnOverseersButtonClicked();
  // The hard-currency counter's way to the shop: from any state of the bar to the shop. Inside
  // the click lock (or with no shop) it does nothing at all, so the open panel keeps its
  // back-key action.
  void OpenShopFromAnyState();
  // Back to the default state: drops the back-key actions registered since the last close.
  void CloseBottomUIClicked();

  // Listeners.
  void CloseBottomUIEvent(const UIService::Events::CloseBottomUIEvent* e);
  void OpenOverseerCollectionListener(const UIService::Events::OpenOverseerCollectionUIEvent* e);
  void BackKeyEvent();
  void OnOverseerUnlock(const std::string& overseerId);
  void SetupOverseerButton();

  // The click lock is on: less than buttonsDelay of game time since the last accepted click.
  bool IsClickLocked() const;
  bool UpgradeUIIsOpen() const { return upgradeUIIsOpen; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // False while the click lock is on; otherwise starts the lock.
  bool TakeClick();
  void RegisterBackKey(const BackKeyAction& action);
  void ShowLeftHud(bool show);
  void SetTrigger(const char* trigger);
  void RefreshPanelButtons();
  // The upgrade panel's back-key action, also the shop's way of closing the panel.
  void CloseUpgradePanelEvent();
  void ShopBackKeyEvent();
  void OverseerBackKeyEvent();
  void CloseShop();
  void CloseOverseerScreen();

  engine::Handle<engine::Button> upgradeButton, powerRainButton, landmarksButton, shopButton, overseersButton;
  engine::Handle<engine::GameObject> overseersButtonGroup, leftHud;
  engine::Handle<engine::Animator> animator;
  engine::Handle<IUpgradePanel> upgradeUI;
  engine::Handle<IPowerRainPanel> powerRainUI;
  engine::Handle<engine::GameObject> landmarksScreen;
  engine::Handle<IFullScreenMenu> shopUI;
  engine::Handle<IFullScreenMenu> overseerScreenUI;

  float backKeyDelay = 0.5f;
  // Game time at which the click lock ends (the original's buttonClicked flag, as a time).
  double clickLockEnds = -1;
  bool upgradeUIIsOpen = false;
  bool waitingForUnlock = false;
  std::vector<BackKeyAction> registeredBackKeys;
  std::unique_ptr<UIService::IUIController> bottomHudController;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  std::shared_ptr<IBackKeyService> backKeyService;
  std::shared_ptr<OverseerService::IOverseerService> overseerService;
  engine::Subscription overseerUnlock;
  std::vector<engine::Subscription> buttonClicks;
};

}  // namespace Plumvale2::Hud
