#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/task.h"
#include "shop/ui/i_shop_ui_controller.h"
#include "shop/ui/shop_ui_services.h"

namespace Plumvale2::Shop {

class ShopUI;

// Turns the shop service's outcome events into popups: a success waits a second of real time
// with the panel's touches blocked, then opens the success popup; a failure opens the error
// popup. It listens only while it lives, so a panel of an unloaded scene hears nothing.
class ShopUIController final : public IShopUIController {
 public:
  static constexpr const char* PURCHASE_SUCCESS_POPUP = "PurchaseSuccessPopup";
  static constexpr const char* PURCHASE_ERROR_POPUP = "ErrorPopup";
  static constexpr const char* ERROR_TITLE = "shop_purchase_error_title";
  static constexpr const char* ERROR_DESCRIPTION = "shop_purchase_error_description";
  static constexpr double kSuccessWaitSeconds = 1.0;

  ShopUIController(engine::Handle<ShopUI> shopUI, ShopUIServices services);
  ~ShopUIController() override;

  void OnPurchaseTrySuccess(const std::string& productId);
  void OnPurchaseTryFail(const std::string& productId);

  // Successes still waiting for their popup.
  int PendingSuccesses() const { return pendingSuccesses; }

 private:
  engine::Task<void> ShowSuccessAfterWait(std::string productId, std::stop_token token);
  void OpenSuccessPopup(const std::string& productId);

  engine::Handle<ShopUI> shopUI;
  ShopUIServices services;
  engine::Subscription trySuccess;
  engine::Subscription tryFail;
  std::stop_source waits;
  int pendingSuccesses = 0;
};

}  // namespace Plumvale2::Shop
