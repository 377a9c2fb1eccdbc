#pragma once

#include <memory>

namespace GameEconomy {
class IGameEconomyController;
}
namespace Plumvale2 {
class IBackKeyService;
}
namespace Plumvale2::Ads {
class IAdsService;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}
namespace KorvixGames {
class IAnalytics;
}
namespace KxAudioService {
class IAudioService;
}

namespace Plumvale2::LittleBird {

// What the spawner, the birds and "AdBirdPopup" stand on. The economy, the ads service and the
// scene loader are required (without them no bird flies, and the popup logs an error and
// closes); the rest may be missing in a test.
struct LittleBirdServices {
  std::shared_ptr<::GameEconomy::IGameEconomyController> economy;
  std::shared_ptr<Ads::IAdsService> ads;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<IBackKeyService> backKey;
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
  std::shared_ptr<KxAudioService::IAudioService> audio;

  // The services start-up registered (what is missing stays null).
  static LittleBirdServices FromLocator();
};

}  // namespace Plumvale2::LittleBird
