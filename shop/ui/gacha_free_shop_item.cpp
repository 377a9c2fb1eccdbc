/*
 * Runs the tile for the free gacha draw, which becomes available once a delay has passed since the
 * last one. The last draw time lives in the gacha service and the delay comes from remote config;
 * each Update compares them with UTC now and switches between the waiting and ready views. A
 * successful purchase stores the current time and restarts the wait, while a fully watched hurry
 * video stores the earliest possible time and ends it.
 */
#include "shop/ui/gacha_free_shop_item.h"

#include <cmath>
#include <cstdint>

#include "ads/i_ads_service.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "gacha/i_overseers_gacha.h"
#include "services/i_remote_config.h"

namespace Plumvale2::Shop {

// The result is capped at the full delay, for a last draw that lies in the future after a clock
// change. With a delay of 3600 seconds and a draw one hour ahead, 7200 becomes 3600.
engine::TimeSpan GachaFreeShopItem::Remaining(engine::DateTime lastGet, double delaySeconds, engine::DateTime now) {
  const engine::TimeSpan delay = engine::TimeSpan::FromSeconds(delaySeconds);
  const engine::TimeSpan remaining = lastGet.Add(delay) - now;
  return remaining > delay ? delay : remaining;
}

// Rounds down to whole seconds and stops at zero: 3725.9 seconds give 1:02:05.
std::string GachaFreeShopItem::FormatCountdown(engine::TimeSpan remaining) {
  const auto total = static_cast<std::int64_t>(std::floor(remaining.TotalSeconds()));
  const std::int64_t seconds = total < 0 ? 0 : total;
  return engine::Format("{0:0}:{1:00}:{2:00}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

void GachaFreeShopItem::Start() {
  // Without remote config the delay is 0.
  DelaySeconds = services.remoteConfig ? services.remoteConfig->GetValue<float>(kDelayRemoteKey) : 0.0f;
  if (DelaySeconds < 0) {
    engine::Log::Warning("GachaFreeShopItem: " + std::string(kDelayRemoteKey) + " is negative (" +
                         engine::Format("{0}", DelaySeconds) + "); 0 is used.");
    DelaySeconds = 0;
  }
  UpdateState();
  ShopItem::Start();
  engine::Handle<GachaFreeShopItem> self(this);
  if (auto* button = hurryButton.Get()) hurryClick = button->onClick.Add([self] {
      if (GachaFreeShopItem* tile = self.Get()) tile->HurryTimer();
    });
}

bool GachaFreeShopItem::SetUpTile(const ShopProduct&) { return true; }

void GachaFreeShopItem::Update() { UpdateState(); }

void GachaFreeShopItem::OnDestroy() {
  hurryClick.Reset();
  ShopItem::OnDestroy();
}

// Ready means strictly below zero, the same test as in UpdateState, so the view and the purchase
// agree.
bool GachaFreeShopItem::IsReady() const {
  if (!services.gacha) return false;
  return Remaining(services.gacha->LastFreeGachaGet(), DelaySeconds, engine::DateTime::UtcNow()).Ticks() < 0;
}

void GachaFreeShopItem::UpdateState() {
  if (!services.gacha) return;
  const engine::TimeSpan remaining =
      Remaining(services.gacha->LastFreeGachaGet(), DelaySeconds, engine::DateTime::UtcNow());
  const bool ready = remaining.Ticks() < 0;
  if (auto* waiting = AdRewardSkipUI.Get()) waiting->SetActive(!ready);
  if (auto* get = getUI.Get()) get->SetActive(ready);
  // The button and countdown belong to the waiting view and need no refresh once the draw is
  // ready.
  if (ready) return;
  if (auto* button = hurryButton.Get())
    button->SetInteractable(!hurryInProgress && services.adsService && services.adsService->HasRewardedVideo());
  if (auto* text = countdownTimer.Get()) text->SetText(FormatCountdown(remaining));
}

void GachaFreeShopItem::BuyItem() {
  if (!IsReady()) return;
  ShopItem::BuyItem();
}

void GachaFreeShopItem::AfterBuying(bool success) {
  if (success && services.gacha) {
    services.gacha->SetLastFreeGachaGet(engine::DateTime::UtcNow());
    if (services.registerFreeGachaNotification) services.registerFreeGachaNotification();
  }
  UpdateState();
}

void GachaFreeShopItem::HurryTimer() {
  if (hurryInProgress || !services.adsService) return;
  // Set before the show is requested, because the ads service may answer at once and the callback
  // clears the flag.
  hurryInProgress = true;
  if (auto* button = hurryButton.Get()) button->SetInteractable(false);
  engine::Handle<GachaFreeShopItem> self(this);
  // The stored time is the gacha service's: a video watched to the end skips the wait even
  // when the tile is gone by then.
  services.adsService->ShowRewardedVideo(kHurryPlacement, [self, gacha = services.gacha](bool watched) {
    if (watched && gacha) gacha->SetLastFreeGachaGet(engine::DateTime::MinValue());
    if (GachaFreeShopItem* tile = self.Get()) tile->hurryInProgress = false;
  });
}

}  // namespace Plumvale2::Shop
