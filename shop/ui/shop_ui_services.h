#pragma once

#include <functional>
#include <memory>

namespace Plumvale2::IAP {
class IShopService;
}
namespace Plumvale2::Ads {
class IAdsService;
}
namespace Plumvale2::Gacha {
class IOverseersGacha;
}
namespace Plumvale2::Localization {
class ILocalization;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}
namespace Plumvale2::UIService {
class IUIMediator;
}
namespace KorvixGames {
class IAnalytics;
}
namespace KorvixGames::Firebase {
class IRemoteConfig;
}
namespace GameEconomy {
class IGameEconomyController;
}

namespace Plumvale2::Shop {

// What the shop panel and its tiles work with. The shop service is required for the tiles to
// buy; without any of the others the panel still opens, and the parts that need them log it.
struct ShopUIServices {
  std::shared_ptr<IAP::IShopService> shopService;
  std::shared_ptr<Ads::IAdsService> adsService;
  std::shared_ptr<Gacha::IOverseersGacha> gacha;
  std::shared_ptr<Localization::ILocalization> localization;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
  std::shared_ptr<KorvixGames::Firebase::IRemoteConfig> remoteConfig;
  std::shared_ptr<::GameEconomy::IGameEconomyController> economy;
  // Schedules the free-draw reminder after a free draw.
  std::function<void()> registerFreeGachaNotification;

  // The services start-up registered; the reminder through the notification service.
  static ShopUIServices FromLocator();
};

}  // namespace Plumvale2::Shop
