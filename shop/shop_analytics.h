#pragma once

#include <memory>

namespace KorvixGames {
class IAnalytics;
}

namespace Plumvale2::IAP::Analytics {

class ShopAnalytics {
 public:
  explicit ShopAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics);
  // "shop_menu", each time the shop panel opens.
  void LogShopScreenOpened();

 private:
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
};

}  // namespace Plumvale2::IAP::Analytics
