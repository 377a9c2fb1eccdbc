#pragma once

// The game scene with the real shop service over the local store, for the shop's scenario and
// picture tests (header only, so it stays out of the library).

#include <memory>

#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "gacha/overseers_gacha.h"
#include "platform/billing/local_billing_service.h"
#include "services/i_remote_config.h"
#include "shop/shop_presets.h"
#include "shop/shop_products_config.h"
#include "shop/shop_service.h"
#include "shop/ui/gacha_free_shop_item.h"
#include "shop/ui/shop_ui_test_world.h"
#include "startup/game_scene/game_scene_builder.h"
#include "startup/game_scene/game_scene_test_world.h"

namespace plumtest {

class ShopGameSceneWorld : public GameSceneTestWorld {
 public:
  static constexpr const char* kFreeDrawDelaySeconds = "3600";

  // A later launch (no intro) with the shop's services, as start-up has them when the game
  // scene loads; the success popup is an empty scene.
  void OpenGameSceneWithTheShop() {
    using ServiceLocator::GameServices;
    engine::SceneManager::Register(Plumvale2::Gacha::OverseersGacha::kGachaSceneName, [](engine::Scene&) {});
    engine::SceneManager::Register("PurchaseSuccessPopup", [](engine::Scene&) {});
    Plumvale2::IAP::ShopService::RegisterLoadingScene();
    OpenGameSceneAfterTheIntro();
    remote->values[Plumvale2::Shop::GachaFreeShopItem::kDelayRemoteKey] = kFreeDrawDelaySeconds;
    GameServices::RegisterService<KorvixGames::Firebase::IRemoteConfig>(remote);
    gacha = Plumvale2::Gacha::OverseersGacha::Create(persistentData, overseers, loader);
    GameServices::RegisterService<Plumvale2::Gacha::IOverseersGacha>(gacha);
    billing = std::make_shared<platform::LocalBillingService>(
        platform::LocalBillingService::ParseCatalogue(*engine::Resources::LoadJson("Configs/Shop/StoreCatalogue")));
    shop = std::make_shared<Plumvale2::IAP::ShopService>(analytics, std::make_shared<FakeLogger>(), counting, wallet,
                                                         economy, billing, Plumvale2::Shop::ShopProductsConfig::Load(),
                                                         ::Shop::Configs::ShopPresets::Load());
    harness.Await(shop->Init());
    GameServices::RegisterService<Plumvale2::IAP::IShopService>(shop);
    // The scene again, now that the shop's services are there.
    loader->LoadScene(Plumvale2::GameSceneBuilder::kSceneName, engine::LoadMode::Single);
    Pump();
  }
  ~ShopGameSceneWorld() {
    shop.reset();
    billing.reset();
  }

  // Frames, with the store's events as start-up runs them.
  void Pump(int frames = 6) {
    for (int i = 0; i < frames; ++i) {
      shop->Update(0);
      harness.Step();
    }
  }

  std::shared_ptr<RemoteValues> remote = std::make_shared<RemoteValues>();
  std::shared_ptr<Plumvale2::Gacha::OverseersGacha> gacha;
  std::shared_ptr<platform::LocalBillingService> billing;
  std::shared_ptr<Plumvale2::IAP::ShopService> shop;
};

}  // namespace plumtest
