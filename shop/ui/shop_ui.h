#pragma once

#include <memory>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "hud/bottom_panels.h"
#include "shop/ui/shop_ui_services.h"

namespace FeedbackValueEffect {
class CurrencyToHudFeedbackEffect;
}

namespace Plumvale2::Shop {

class IShopUIController;

// The shop panel of the game scene. The component sits on the container it shows and hides, so
// the screen is reported each time the player sees it; it is built shown, so that the tiles
// start with the scene, and hides at its Start. The two feedback effects and the touch blocker
// live beside the container, so a purchase ends its flight and its wait with the panel closed.
class ShopUI final : public engine::Component, public Hud::IFullScreenMenu {
 public:
  static constexpr const char* ANALYTICS_SCREEN_PROPERTY = "current_screen";
  static constexpr const char* ANALYTICS_SCREEN_NAME = "shop_screen";

  explicit ShopUI(ShopUIServices services);
  ~ShopUI() override;

  engine::Handle<FeedbackValueEffect::CurrencyToHudFeedbackEffect> CurrencyToHudFeedback;
  engine::Handle<FeedbackValueEffect::CurrencyToHudFeedbackEffect> HardCurrencyFeedback;
  engine::Handle<engine::Button> closeButton;
  engine::Handle<engine::GameObject> touchBlocker;

  void ShowShop();
  void CloseShop();
  // The close button: CloseShop, then CloseBottomUIEvent for the bottom bar.
  void CloseByButton();
  void BlockTouch();
  void UnblockTouch();

  void Show() override { ShowShop(); }
  void Close() override { CloseShop(); }

  bool IsShown() const;
  const ShopUIServices& Services() const { return services; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  ShopUIServices services;
  std::unique_ptr<IShopUIController> shopUIController;
  engine::Subscription closeClick;
  bool started = false;
  bool shown = false;
};

}  // namespace Plumvale2::Shop
