#pragma once

#include <memory>

namespace GameEconomy {
class IGameEconomyController;
class IAutomaticCollector;
}  // namespace GameEconomy
namespace Plumvale2 {
class IBackKeyService;
}
namespace Plumvale2::OffGameTimer {
class IGameStateOnClosing;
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

namespace Plumvale2::Popups {

// What the two welcome-back popups stand on, as start-up registers it. The economy and the scene
// loader are required (a popup without them logs an error and closes); the rest may be missing
// in a test: no ads service keeps the popups in their OK mode, no session-end record shows
// nothing earned.
struct WelcomeBackServices {
  std::shared_ptr<::GameEconomy::IGameEconomyController> economy;
  std::shared_ptr<::GameEconomy::IAutomaticCollector> automaticCollector;
  std::shared_ptr<OffGameTimer::IGameStateOnClosing> sessionEnd;
  std::shared_ptr<Ads::IAdsService> ads;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<IBackKeyService> backKey;
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
  std::shared_ptr<KxAudioService::IAudioService> audio;
};

}  // namespace Plumvale2::Popups
