#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/subscription.h"
#include "engine/text.h"
#include "shop/shop_product.h"
#include "shop/ui/shop_ui_services.h"

namespace KorvixGames::VellumLocalization::UI {
class TextLocalize;
}

namespace Plumvale2::Shop {

class ShopUI;

// One tile of the shop: it knows its product by id, shows its name, picture and price, and
// buys it once at a time. A tile whose product is missing from the catalogue logs a start error
// naming the tile and the id, and its button stays off; the other tiles work.
class ShopItem : public engine::Component {
 public:
  std::string ItemId;
  engine::Handle<KorvixGames::VellumLocalization::UI::TextLocalize> itemTitle;
  engine::Handle<engine::Image> itemPicture;
  engine::Handle<engine::Button> buyButton;
  engine::Handle<engine::Text> priceText;
  engine::Handle<engine::GameObject> bestOfferIcon;
  // The panel, whose feedback effects a tile points at itself before buying.
  engine::Handle<ShopUI> shopUI;

  // A press while the tile's purchase is open is ignored.
  virtual void BuyItem();

  bool PurchaseInProgress() const { return purchaseInProgress; }
  // The catalogue's product, or null before the start or when the id is unknown.
  const ShopProduct* Product() const { return product; }

 protected:
  explicit ShopItem(ShopUIServices services) : services(std::move(services)) {}

  void Start() override;
  void OnDestroy() override;

  // The price text (and anything else of the tile's own) once the product is known. False: the
  // buy button is not bound.
  virtual bool SetUpTile(const ShopProduct& product) = 0;
  virtual void BeforeBuying() {}
  virtual void AfterBuying(bool /*success*/) {}
  void UnbindBuyButton() { buyClick.Reset(); }

  ShopUIServices services;

 private:
  void OnBuyFinished(bool success);

  const ShopProduct* product = nullptr;
  engine::Subscription buyClick;
  bool purchaseInProgress = false;
};

}  // namespace Plumvale2::Shop
