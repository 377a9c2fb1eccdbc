/*
 * Switches the shop container on and off, and tells analytics and the UI mediator about it. Start
 * creates the controller that handles purchase outcomes, then hides the container unless ShowShop
 * has already been called. The shown flag records what was asked for, while started keeps the
 * build's own enable out of the screen reports.
 */
#include "shop/ui/shop_ui.h"

#include "engine/log.h"
#include "foundation/events/ui_events.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "foundation/i_ui_mediator.h"
#include "hud/currency_to_hud_feedback_effect.h"
#include "shop/shop_analytics.h"
#include "shop/ui/shop_ui_controller.h"

namespace Plumvale2::Shop {

namespace Events = UIService::Events;

ShopUI::ShopUI(ShopUIServices services) : services(std::move(services)) {}
ShopUI::~ShopUI() = default;

void ShopUI::Awake() {
  if (!services.uiMediator) services.uiMediator = ServiceLocator::GameServices::GetService<UIService::IUIMediator>();
  // The click holds a handle, not this, so a click that outlives the panel finds nothing and does
  // nothing.
  engine::Handle<ShopUI> self(this);
  if (auto* button = closeButton.Get()) closeClick = button->onClick.Add([self] {
      if (ShopUI* ui = self.Get()) ui->CloseByButton();
    });
}

void ShopUI::OnEnable() {
  // The first enable is the build's, before the panel hides.
  if (!started || !services.analytics) return;
  services.analytics->SetUserProperty(ANALYTICS_SCREEN_PROPERTY, ANALYTICS_SCREEN_NAME);
  services.analytics->SetScreen(ANALYTICS_SCREEN_NAME);
}

void ShopUI::Start() {
  shopUIController = std::make_unique<ShopUIController>(engine::Handle<ShopUI>(this), services);
  started = true;
  // A ShowShop that ran before Start has set shown, so the panel stays open.
  if (!shown) gameObject()->SetActive(false);
}

// Dropping the controller here also cancels its running success waits.
void ShopUI::OnDestroy() {
  closeClick.Reset();
  shopUIController.reset();
}

bool ShopUI::IsShown() const { return shown; }

void ShopUI::ShowShop() {
  if (services.analytics) IAP::Analytics::ShopAnalytics(services.analytics).LogShopScreenOpened();
  shown = true;
  gameObject()->SetActive(true);
  if (services.uiMediator) services.uiMediator->DispatchEvent<Events::OpenFullScreenMenuUIEvent>();
}

void ShopUI::CloseShop() {
  // Looked up again, since the mediator may have been registered after Awake.
  if (!services.uiMediator) services.uiMediator = ServiceLocator::GameServices::GetService<UIService::IUIMediator>();
  if (services.uiMediator) services.uiMediator->DispatchEvent<Events::CloseFullScreenMenuUIEvent>();
  shown = false;
  gameObject()->SetActive(false);
}

void ShopUI::CloseByButton() {
  // The menu event goes out first and the container is hidden before the bottom bar hears its own
  // event.
  CloseShop();
  if (services.uiMediator) services.uiMediator->DispatchEvent<Events::CloseBottomUIEvent>();
}

void ShopUI::BlockTouch() {
  if (auto* blocker = touchBlocker.Get()) blocker->SetActive(true);
}

void ShopUI::UnblockTouch() {
  if (auto* blocker = touchBlocker.Get()) blocker->SetActive(false);
}

}  // namespace Plumvale2::Shop
