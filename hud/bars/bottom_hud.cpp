/*
 * Runs the bottom bar: it opens the upgrade, power rain, landmarks, shop and overseer panels, one
 * click at a time. Each open handler takes the shared click lock, closes full-screen menus that
 * would overlap, and registers a back-key action. The back-key handlers end in CloseBottomUIEvent,
 * which comes back through the mediator to restore the left HUD, release the back keys and reset
 * the animator. Panels are handed in by setters, and a button shows only while its panel exists.
 */
#include "hud/bars/bottom_hud.h"

#include <utility>

#include "engine/time.h"
#include "foundation/i_ui_mediator.h"
#include "hud/bars/bottom_hud_controller.h"
#include "hud/bars/hud_animations.h"
#include "hud/bars/service_lookup.h"
#include "overseers/i_overseer_service.h"
#include "overseers/overseer_info.h"
#include "startup/back_key_action.h"
#include "startup/i_back_key_service.h"

namespace Plumvale2::Hud {

namespace Events = UIService::Events;

BottomHud::BottomHud(References references)
    : upgradeButton(references.upgradeButton),
      powerRainButton(references.powerRainButtonReady),
      landmarksButton(references.landmarksButtonReady),
      shopButton(references.shopButtonReady),
      overseersButton(references.overseersButtonReady),
      overseersButtonGroup(references.overseersButtonGroup),
      leftHud(references.LeftHud),
      animator(references.BottomHudAnimator),
      bottomHudController(std::make_unique<Controllers::BottomHudController>(*this)) {}

// Defined here because deleting the controller needs its complete type.
BottomHud::~BottomHud() = default;

// Like the other setters, it rechecks the buttons at once, so a panel may arrive before or after
// Start.
void BottomHud::SetUpgradePanel(engine::Handle<IUpgradePanel> panel) {
  upgradeUI = std::move(panel);
  RefreshPanelButtons();
}
void BottomHud::SetPowerRainPanel(engine::Handle<IPowerRainPanel> panel) {
  powerRainUI = std::move(panel);
  RefreshPanelButtons();
}
void BottomHud::SetLandmarksScreen(engine::Handle<engine::GameObject> screen) {
  landmarksScreen = std::move(screen);
  RefreshPanelButtons();
}
void BottomHud::SetShop(engine::Handle<IFullScreenMenu> shop) {
  shopUI = std::move(shop);
  RefreshPanelButtons();
}
void BottomHud::SetOverseerScreen(engine::Handle<IFullScreenMenu> screen) {
  overseerScreenUI = std::move(screen);
  RefreshPanelButtons();
}

void BottomHud::RefreshPanelButtons() {
  const auto show = [](const engine::Handle<engine::Button>& button, bool panel) {
    if (button) button->gameObject()->SetActive(panel);
  };
  show(upgradeButton, static_cast<bool>(upgradeUI));
  show(powerRainButton, static_cast<bool>(powerRainUI));
  show(landmarksButton, static_cast<bool>(landmarksScreen));
  show(shopButton, static_cast<bool>(shopUI));
  // The overseer button's group follows the first unlock; the button itself its screen.
  show(overseersButton, static_cast<bool>(overseerScreenUI));
}

// The services are optional: without the mediator nothing closes by event, and without the
// back-key service no action is registered.
void BottomHud::Start() {
  uiMediator = LookupService<UIService::IUIMediator>("BottomHud", "IUIMediator", "closing by event");
  backKeyService = LookupService<IBackKeyService>("BottomHud", "IBackKeyService", "the back key of the panels");
  if (uiMediator) {
    uiMediator->RegisterEventCallback<Events::CloseBottomUIEvent>(this, &BottomHud::CloseBottomUIEvent);
    uiMediator->RegisterEventCallback<Events::OpenOverseerCollectionUIEvent>(this,
                                                                             &BottomHud::OpenOverseerCollectionListener);
  }
  bottomHudController->Init();
  const auto connect = [this](const engine::Handle<engine::Button>& button, void (BottomHud::*open)()) {
    if (!button) return;
    // The click holds a handle rather than a bare `this`, so one that arrives after the bar is
    // gone does nothing.
    engine::Handle<BottomHud> self(this);
    buttonClicks.push_back(button->onClick.Add([self, open] {
      if (BottomHud* hud = self.Get()) (hud->*open)();
    }));
  };
  connect(upgradeButton, &BottomHud::OnUpgradeButtonClicked);
  connect(shopButton, &BottomHud::OnShopButtonClicked);
  connect(powerRainButton, &BottomHud::OnPowerRainButtonClicked);
  connect(landmarksButton, &BottomHud::OnLandmarksButtonClicked);
  RefreshPanelButtons();
  SetupOverseerButton();
  connect(overseersButton, &BottomHud::OnOverseersButtonClicked);
}

// Undoes what Start and the clicks registered: event callbacks, the unlock subscription, button
// clicks and back-key actions, then the controller.
void BottomHud::OnDestroy() {
  if (uiMediator) {
    uiMediator->UnRegisterEventCallback<Events::CloseBottomUIEvent>(this, &BottomHud::CloseBottomUIEvent);
    uiMediator->UnRegisterEventCallback<Events::OpenOverseerCollectionUIEvent>(
        this, &BottomHud::OpenOverseerCollectionListener);
  }
  overseerUnlock.Reset();
  buttonClicks.clear();
  // Nothing of the bar may stay on the back key once it is gone.
  if (backKeyService)
    for (const auto& action : registeredBackKeys) backKeyService->UnregisterEvent(action);
  registeredBackKeys.clear();
  bottomHudController->Destroy();
}

// Shows the overseer group if at least one overseer is unlocked, and otherwise waits for the first
// unlock. A missing service or collection counts as none unlocked, and without the service there
// is nothing to wait on.
void BottomHud::SetupOverseerButton() {
  overseerService = LookupService<OverseerService::IOverseerService>("BottomHud", "IOverseerService",
                                                                     "the overseer button");
  bool anyUnlocked = false;
  if (overseerService)
    if (const auto collection = overseerService->OverseerCollection())
      for (const auto& [id, overseer] : *collection) anyUnlocked = anyUnlocked || (overseer && overseer->Unlocked());
  if (engine::GameObject* group = overseersButtonGroup.Get()) group->SetActive(anyUnlocked);
  if (!anyUnlocked && overseerService && !waitingForUnlock) {
    waitingForUnlock = true;
    overseerUnlock = overseerService->OnOverseerUnlocked().Add(this, &BottomHud::OnOverseerUnlock);
  }
}

// One unlock is enough, whichever overseer it is, so the subscription is dropped right away.
void BottomHud::OnOverseerUnlock(const std::string& /*overseerId*/) {
  if (engine::GameObject* group = overseersButtonGroup.Get()) group->SetActive(true);
  overseerUnlock.Reset();
  waitingForUnlock = false;
}

bool BottomHud::IsClickLocked() const { return engine::Time::TimeSinceStart() < clickLockEnds; }

// Checks and takes the lock in one go, so that two buttons hit together open only one panel. With
// a delay of 0.5, a click at 10.0 blocks others until 10.5, and one at exactly 10.5 is accepted.
bool BottomHud::TakeClick() {
  if (IsClickLocked()) return false;
  clickLockEnds = engine::Time::TimeSinceStart() + buttonsDelay;
  return true;
}

// Remembers the action as well, since unregistering needs the same one again. Going straight from
// one panel to another adds to the list, so it can hold several.
void BottomHud::RegisterBackKey(const BackKeyAction& action) {
  if (!backKeyService) return;
  backKeyService->RegisterEvent(action, backKeyDelay);
  registeredBackKeys.push_back(action);
}

void BottomHud::ShowLeftHud(bool show) {
  if (engine::GameObject* group = leftHud.Get()) group->SetActive(show);
}

void BottomHud::SetTrigger(const char* trigger) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

void BottomHud::CloseShop() {
  if (IFullScreenMenu* shop = shopUI.Get()) shop->Close();
}

void BottomHud::CloseOverseerScreen() {
  if (IFullScreenMenu* screen = overseerScreenUI.Get()) screen->Close();
}

void BottomHud::OnUpgradeButtonClicked() {
  // The panel is tested first, so a click without a panel does not use up the lock. The other
  // handlers keep this order.
  if (!upgradeUI || !TakeClick()) return;
  ShowLeftHud(true);
  // Tells the shop button that the panel must be closed before the shop shows.
  upgradeUIIsOpen = true;
  CloseShop();
  CloseOverseerScreen();
  RegisterBackKey(BackKeyAction::Bind(this, &BottomHud::CloseUpgradePanelEvent));
  SetTrigger(HudAnimations::BottomHudSetUpgrade);
  UpgradeButtonClicked.Invoke();
}

void BottomHud::OnPowerRainButtonClicked() {
  if (!powerRainUI || !TakeClick()) return;
  ShowLeftHud(true);
  CloseShop();
  CloseOverseerScreen();
  RegisterBackKey(BackKeyAction::Bind(this, &BottomHud::BackKeyEvent));
  SetTrigger(HudAnimations::BottomHudSetPowerRain);
  PowerRainButtonClicked.Invoke();
  // The panel is told last, after the trigger is set and the click's listeners have run.
  if (IPowerRainPanel* panel = powerRainUI.Get()) panel->ScreenOpened();
}

void BottomHud::OnLandmarksButtonClicked() {
  if (!landmarksScreen || !TakeClick()) return;
  ShowLeftHud(true);
  CloseShop();
  CloseOverseerScreen();
  RegisterBackKey(BackKeyAction::Bind(this, &BottomHud::BackKeyEvent));
  SetTrigger(HudAnimations::BottomHudSetLandmarks);
  LandmarksButtonClicked.Invoke();
}

void BottomHud::OnShopButtonClicked() {
  if (!shopUI || !TakeClick()) return;
  CloseOverseerScreen();
  // The upgrade panel closes as by any other path (its refreshes end with CloseBottomUIEvent),
  // before the left HUD is hidden, since that close shows it.
  if (upgradeUIIsOpen) CloseUpgradePanelEvent();
  ShowLeftHud(false);
  if (IFullScreenMenu* shop = shopUI.Get()) shop->Show();
  // Must come after the upgrade panel's close, which releases every registered back key and would
  // take this one too.
  RegisterBackKey(BackKeyAction::Bind(this, &BottomHud::ShopBackKeyEvent));
}

void BottomHud::OnOverseersButtonClicked() {
  if (!overseerScreenUI || !TakeClick()) return;
  CloseShop();
  ShowLeftHud(false);
  if (IFullScreenMenu* screen = overseerScreenUI.Get()) screen->Show();
  RegisterBackKey(BackKeyAction::Bind(this, &BottomHud::OverseerBackKeyEvent));
}

void BottomHud::OpenShopFromAnyState() {
  // Only looks at the lock and leaves it free, because OnShopButtonClicked takes it itself and
  // would refuse if it were already taken. Testing it before the close keeps a locked call from
  // resetting the bar without opening the shop.
  if (!shopUI || IsClickLocked()) return;
  CloseBottomUIClicked();
  OnShopButtonClicked();
}

// Releases the back keys and returns the animator to its default, but closes no panel and leaves
// the left HUD as it is.
void BottomHud::CloseBottomUIClicked() {
  if (backKeyService)
    for (const auto& action : registeredBackKeys) backKeyService->UnregisterEvent(action);
  registeredBackKeys.clear();
  SetTrigger(HudAnimations::BottomHudSetDefault);
}

// The common end of the closing paths, whoever sent the event.
void BottomHud::CloseBottomUIEvent(const Events::CloseBottomUIEvent* /*e*/) {
  upgradeUIIsOpen = false;
  ShowLeftHud(true);
  CloseBottomUIClicked();
}

// Opening by event goes through the button's handler, so the click lock and the missing-screen
// check hold here too.
void BottomHud::OpenOverseerCollectionListener(const Events::OpenOverseerCollectionUIEvent* /*e*/) {
  OnOverseersButtonClicked();
}

// Power rain and landmarks share this handler: it closes nothing itself and leaves that to the
// event's listeners.
void BottomHud::BackKeyEvent() {
  if (uiMediator) uiMediator->DispatchEvent<Events::CloseBottomUIEvent>();
}

void BottomHud::CloseUpgradePanelEvent() {
  // Cleared before the panel is closed, so the flag is already down for whatever that close sets
  // off.
  upgradeUIIsOpen = false;
  if (IUpgradePanel* panel = upgradeUI.Get()) panel->CloseUpgradeUI();
  if (uiMediator) uiMediator->DispatchEvent<Events::CloseBottomUIEvent>();
}

// The shop closes first, then the event brings back the left HUD that opening it had hidden.
void BottomHud::ShopBackKeyEvent() {
  CloseShop();
  if (uiMediator) uiMediator->DispatchEvent<Events::CloseBottomUIEvent>();
}

void BottomHud::OverseerBackKeyEvent() {
  CloseOverseerScreen();
  if (uiMediator) uiMediator->DispatchEvent<Events::CloseBottomUIEvent>();
}

}  // namespace Plumvale2::Hud
