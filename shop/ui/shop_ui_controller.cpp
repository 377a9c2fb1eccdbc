/*
 * Listens to the shop service's success and failure events and loads a popup scene for each. A
 * success raises the touch blocker, waits in a coroutine and then hands the product id to the
 * popup, while a failure loads its popup at once. The pending count is shared by overlapping
 * waits, and the stop source ends them when the controller goes.
 */
#include "shop/ui/shop_ui_controller.h"

#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/operation_canceled.h"
#include "engine/spawn.h"
#include "localization/i_localization.h"
#include "shop/i_shop_service.h"
#include "shop/ui/purchase_success_popup_args.h"
#include "shop/ui/shop_ui.h"
#include "startup/error_popup_args.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Shop {

ShopUIController::ShopUIController(engine::Handle<ShopUI> ui, ShopUIServices shopServices)
    : shopUI(std::move(ui)), services(std::move(shopServices)) {
  // With no service both subscriptions stay empty, so no event reaches the handlers.
  if (!services.shopService) {
    engine::Log::Error("ShopUIController: no IShopService; purchases open no popup.");
    return;
  }
  trySuccess = services.shopService->OnPurchaseTrySuccess().Add(this, &ShopUIController::OnPurchaseTrySuccess);
  tryFail = services.shopService->OnPurchaseTryFail().Add(this, &ShopUIController::OnPurchaseTryFail);
}

ShopUIController::~ShopUIController() {
  // The events are released before the waits are stopped, so no new wait can start during
  // destruction.
  trySuccess.Reset();
  tryFail.Reset();
  // A wait still running ends without touching this controller or the panel.
  waits.request_stop();
}

void ShopUIController::OnPurchaseTrySuccess(const std::string& productId) {
  // Two successes half a second apart bring the count to 2. The first wait to end leaves 1 and the
  // blocker up, the second leaves 0 and lowers it.
  ++pendingSuccesses;
  if (ShopUI* ui = shopUI.Get()) ui->BlockTouch();
  engine::Spawn(ShowSuccessAfterWait(productId, waits.get_token()), "ShopUIController.OnPurchaseTrySuccess");
}

// The id is taken by value because the coroutine outlives the event call that passed the
// reference.
engine::Task<void> ShopUIController::ShowSuccessAfterWait(std::string productId, std::stop_token token) {
  try {
    co_await engine::Delay(kSuccessWaitSeconds, engine::TimeKind::Unscaled, token);
  } catch (const engine::OperationCanceled&) {
    co_return;
  }
  // A stop may come after the delay has finished but before this resumes. Members must not be read
  // then, as the controller may be gone.
  if (token.stop_requested()) co_return;
  // The blocker stays while a later success is still waiting.
  if (--pendingSuccesses == 0)
    if (ShopUI* ui = shopUI.Get()) ui->UnblockTouch();
  OpenSuccessPopup(productId);
}

void ShopUIController::OpenSuccessPopup(const std::string& productId) {
  if (!services.sceneLoader) {
    engine::Log::Error("ShopUIController: no ISceneLoader; the success popup of " + productId + " is not shown.");
    return;
  }
  const ShopProduct* product = services.shopService->ShopProductsConfig().GetShopProduct(productId);
  if (product == nullptr) {
    engine::Log::Error("ShopUIController: no product \"" + productId + "\" in the catalogue for the success popup.");
    return;
  }
  // Without localization the popup shows the raw key.
  const std::string name = services.localization ? services.localization->Get(product->ItemName) : product->ItemName;
  services.sceneLoader->LoadScene(PURCHASE_SUCCESS_POPUP, engine::LoadMode::Additive,
                                  std::make_shared<::Shop::UI::PurchaseSuccessPopupArgs>(product->ItemPicture, name));
}

void ShopUIController::OnPurchaseTryFail(const std::string& productId) {
  if (!services.sceneLoader) {
    engine::Log::Error("ShopUIController: no ISceneLoader; the failure of " + productId + " is not shown.");
    return;
  }
  services.sceneLoader->LoadScene(PURCHASE_ERROR_POPUP, engine::LoadMode::Additive,
                                  std::make_shared<Popups::ErrorPopupArgs>(ERROR_TITLE, ERROR_DESCRIPTION));
}

}  // namespace Plumvale2::Shop
