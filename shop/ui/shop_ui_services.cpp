/*
 * Fills the panel's service bundle from the global service locator, so the panel and its tiles can
 * take their services as one value and tests can pass their own.
 */
#include "shop/ui/shop_ui_services.h"

#include "ads/i_ads_service.h"
#include "economy/i_game_economy_controller.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "foundation/i_ui_mediator.h"
#include "gacha/i_overseers_gacha.h"
#include "localization/i_localization.h"
#include "services/i_remote_config.h"
#include "services/notifications/game_local_notification_service.h"
#include "shop/i_shop_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Shop {

// Each service is looked up once, at the time of the call. One registered later is not in the
// returned bundle, which is why ShopUI asks again for a missing mediator.
ShopUIServices ShopUIServices::FromLocator() {
  using ServiceLocator::GameServices;
  ShopUIServices services;
  services.shopService = GameServices::GetService<IAP::IShopService>();
  services.adsService = GameServices::GetService<Ads::IAdsService>();
  services.gacha = GameServices::GetService<Gacha::IOverseersGacha>();
  services.localization = GameServices::GetService<Localization::ILocalization>();
  services.sceneLoader = GameServices::GetService<SceneManagement::ISceneLoader>();
  services.uiMediator = GameServices::GetService<UIService::IUIMediator>();
  services.analytics = GameServices::GetService<KorvixGames::IAnalytics>();
  services.remoteConfig = GameServices::GetService<KorvixGames::Firebase::IRemoteConfig>();
  services.economy = GameServices::GetService<::GameEconomy::IGameEconomyController>();
  // Wrapped in a lambda so the notification service is called when a tile needs the reminder, not
  // while the bundle is filled.
  services.registerFreeGachaNotification = [] { LocalNotification::GameLocalNotificationService::RegisterFreeGachaNotification(); };
  return services;
}

}  // namespace Plumvale2::Shop
