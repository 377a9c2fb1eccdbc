#pragma once

#include <string>

#include "engine/date_time.h"
#include "engine/time_span.h"
#include "shop/ui/shop_item.h"

namespace Plumvale2::Shop {

// The free draw, once per remotely set delay after the last one. While it waits, the tile shows
// the countdown and a hurry button that skips the wait for a rewarded video. It keeps nothing
// but the delay: its state follows the gacha service's stored time every frame.
class GachaFreeShopItem final : public ShopItem {
 public:
  static constexpr const char* kDelayRemoteKey = "free-gacha-delay";
  static constexpr const char* kHurryPlacement = "hurry-free-gacha";

  explicit GachaFreeShopItem(ShopUIServices services) : ShopItem(std::move(services)) {}

  engine::Handle<engine::Button> hurryButton;
  engine::Handle<engine::GameObject> AdRewardSkipUI;  // shown while waiting
  engine::Handle<engine::GameObject> getUI;           // shown when ready
  engine::Handle<engine::Text> countdownTimer;
  float DelaySeconds = 0;

  // Time left until the next free draw (zero or less: ready). A stored time after `now` (the
  // clock was set back) waits no longer than the delay.
  static engine::TimeSpan Remaining(engine::DateTime lastGet, double delaySeconds, engine::DateTime now);
  // Total hours, minutes and seconds: "25:00:00", "0:59:59".
  static std::string FormatCountdown(engine::TimeSpan remaining);

  // Draws only when ready.
  void BuyItem() override;
  // Shows the hurry video; a press while it is open does nothing.
  void HurryTimer();

  bool IsReady() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool SetUpTile(const ShopProduct& product) override;
  void AfterBuying(bool success) override;

 private:
  void UpdateState();

  engine::Subscription hurryClick;
  bool hurryInProgress = false;
};

}  // namespace Plumvale2::Shop
