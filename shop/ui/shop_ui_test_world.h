/*
 * Doubles for the shop panel's services that record each request and, for purchases and videos,
 * hold the reply until a test gives it. BuyProduct and ShowRewardedVideo queue their callbacks;
 * Answer and CloseVideo release them oldest first, so a test can look at the panel while a request
 * is still open. Both need an open request when called. The rest keep plain state that a test sets
 * beforehand or reads afterwards, such as the last free draw, remote values and listener counts.
 */
#pragma once

// Stand-ins for the shop panel's services, for the panel's tests (header only, so it stays out
// of the library).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/i_ads_service.h"
#include "foundation/i_ui_mediator.h"
#include "foundation/kx_event_manager.h"
#include "engine/date_time.h"
#include "gacha/i_overseers_gacha.h"
#include "services/i_remote_config.h"
#include "shop/i_shop_service.h"
#include "shop/shop_products_config.h"

namespace plumtest {

// The shop service: every purchase waits until the test answers it.
class PendingShopService final : public Plumvale2::IAP::IShopService {
 public:
  struct Purchase {
    std::string productId;
    std::function<void(bool)> callback;
  };

  // The loaded catalogue is a public member handed out by reference, so a test's change to it is
  // seen by whoever asks for the config afterwards.
  PendingShopService() : catalogue(Plumvale2::Shop::ShopProductsConfig::Load()) {}

  void BuyProduct(const std::string& productId, std::function<void(bool)> buyCallback) override {
    // Returns without calling back. Buying the same product twice leaves two entries, and each
    // needs its own Answer.
    purchases.push_back({productId, std::move(buyCallback)});
  }
  // The price text contains the id, so a tile's label shows which product it asked for: "gems"
  // gives "$gems".
  std::string GetLocalizedPriceForIap(const std::string& productId) const override { return "$" + productId; }
  void RestorePurchases() override {}
  PurchaseEndedEvent& OnPurchaseEnded() override { return ended; }
  PurchaseTryEvent& OnPurchaseTrySuccess() override { return trySuccess; }
  PurchaseTryEvent& OnPurchaseTryFail() override { return tryFail; }
  const Plumvale2::Shop::ShopProductsConfig& ShopProductsConfig() const override { return catalogue; }

  // Answers the oldest open purchase, with the service's try event as the real one raises it.
  void Answer(bool success, bool raiseTryEvent = true) {
    // The entry leaves the queue before its callback runs, because a callback that buys again
    // appends to the same vector and could move its elements.
    Purchase purchase = std::move(purchases.front());
    purchases.erase(purchases.begin());
    // The buyer's callback comes first and the try event second, so event listeners see whatever
    // the callback changed. Passing false for raiseTryEvent lets a test watch the callback alone;
    // OnPurchaseEnded is not raised here.
    if (purchase.callback) purchase.callback(success);
    if (!raiseTryEvent) return;
    if (success)
      trySuccess.Invoke(purchase.productId);
    else
      tryFail.Invoke(purchase.productId);
  }
  // Lets a test see whether a closed panel has really dropped its subscription.
  int TrySuccessListeners() const { return static_cast<int>(trySuccess.Count()); }

  Plumvale2::Shop::ShopProductsConfig catalogue;
  std::vector<Purchase> purchases;
  PurchaseEndedEvent ended;
  PurchaseTryEvent trySuccess;
  PurchaseTryEvent tryFail;
};

// The ads service: a video stays open until the test closes it.
class PendingAdsService final : public Plumvale2::Ads::IAdsService {
 public:
  void LoadRewardedVideo() override {}
  void ShowRewardedVideo(const std::string& placementId, std::function<void(bool)> callback) override {
    // The placement stays in this list after the video closes, while its callback leaves `open`.
    // One is the history, the other what is still showing.
    placements.push_back(placementId);
    open.push_back(std::move(callback));
  }
  bool HasRewardedVideo() const override { return videoReady; }
  void ShowInterstitialVideo(const std::string&) override {}
  void AddInterstitialBlock(const std::string&) override {}
  void RemoveInterstitialBlock(const std::string&) override {}
  void PauseInterstitialForSeconds(int) override {}
  void Reset() override {}
  void SetAdsPermanentlyBlocked() override {
    // Set before the event, so a listener that asks GetAdsPermanentlyBlocked gets true. A repeated
    // call raises the event again.
    blocked = true;
    permanentlyBlocked.Invoke();
  }
  bool GetAdsPermanentlyBlocked() const override { return blocked; }
  const std::vector<std::string>& InterstitialBlocks() const override { return blocks; }
  const Plumvale2::Ads::GameAdsRemoteConfig& RemoteConfig() const override { return config; }
  AdsPermanentlyBlockedEvent& OnAdsPermanentlyBlocked() override { return permanentlyBlocked; }

  void CloseVideo(bool watched) {
    // Taken out of the queue before it is called, so a callback may show another video at once.
    auto callback = std::move(open.front());
    open.erase(open.begin());
    if (callback) callback(watched);
  }

  // Answers HasRewardedVideo only; ShowRewardedVideo opens a video whatever this says.
  bool videoReady = true;
  bool blocked = false;
  std::vector<std::string> placements;
  std::vector<std::function<void(bool)>> open;

 private:
  std::vector<std::string> blocks;
  Plumvale2::Ads::GameAdsRemoteConfig config;
  AdsPermanentlyBlockedEvent permanentlyBlocked;
};

// The gacha service's stored time of the last free draw.
class StoredFreeGacha final : public Plumvale2::Gacha::IOverseersGacha {
 public:
  // Both kinds of draw share one list, told apart by the prefix, so their order relative to each
  // other is kept too.
  void DrawCommonGacha(const std::string& source) override { draws.push_back("common:" + source); }
  void DrawFreeGacha(const std::string& source) override { draws.push_back("free:" + source); }
  engine::DateTime LastFreeGachaGet() const override { return last; }
  void SetLastFreeGachaGet(const engine::DateTime& value) override { last = value; }

  // Starts at the earliest date, so the last free draw looks long past until a test sets it.
  // DrawFreeGacha does not move it; only the setter or the test does.
  engine::DateTime last = engine::DateTime::MinValue();
  std::vector<std::string> draws;
};

// Remote values by key; a key not set has neither a remote nor a default text.
class RemoteValues final : public KorvixGames::Firebase::IRemoteConfig {
 public:
  using KorvixGames::Firebase::IRemoteConfig::GetValue;
  std::string GetValue(const std::string& key) override {
    // Looking up with find keeps a query from adding its key to `values`. The using declaration
    // above keeps the base class's other GetValue overloads visible, which this override would
    // otherwise hide.
    const auto found = values.find(key);
    return found == values.end() ? "" : found->second;
  }
  std::string GetDefaultValue(const std::string&) override { return ""; }
  void LogError(const std::string& message) override { errors.push_back(message); }

  std::map<std::string, std::string> values;
  std::vector<std::string> errors;
};

// A UI bus that counts its listeners, to show who is still listening.
class CountingUIMediator final : public Plumvale2::UIService::IUIMediator {
 public:
  class Bus final : public KXUnity::Events::IEventManager {
   public:
    void Clear() override { inner.Clear(); }
    void AddListener(std::type_index type, const KXUnity::Events::ListenerKey& key, KXUnity::Events::StoredDelegate del) override {
      // The count follows the calls, not what the inner manager holds: two adds and one removal
      // give 1, and Clear leaves it alone.
      ++listeners;
      inner.AddListener(type, key, std::move(del));
    }
    void RemoveListener(std::type_index type, const KXUnity::Events::ListenerKey& key) override {
      --listeners;
      inner.RemoveListener(type, key);
    }
    void Dispatch(std::type_index type, const KXUnity::Events::KXEvent* e) override { inner.Dispatch(type, e); }

    int listeners = 0;
    KXUnity::Events::KXEventManager inner;
  };

  // Each Init makes a new bus whose count starts at 0. After Reset, Listeners reports 0 even if
  // someone still holds the old bus.
  void Init() override { bus = std::make_shared<Bus>(); }
  void Reset() override { bus.reset(); }
  int Listeners() const { return bus ? bus->listeners : 0; }

 protected:
  // The bus name is ignored, so listeners of every name are counted together. The result is null
  // before Init and after Reset.
  std::shared_ptr<KXUnity::Events::IEventManager> UIEventBus(std::string_view) override { return bus; }

 private:
  std::shared_ptr<Bus> bus;
};

}  // namespace plumtest
