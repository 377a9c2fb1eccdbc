#pragma once

#include <memory>

namespace Quests {
class IQuestManager;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}
namespace Plumvale2::Ads {
class IAdsService;
}
namespace KxAudioService {
class IAudioService;
}
namespace Plumvale2::Localization {
class ILocalization;
}
namespace Plumvale2::UIService {
class IUIMediator;
}

namespace Plumvale2::GameQuests::UI {

// What the quest panel works with. The quest manager is required; without any of the others
// the panel still shows and claims quests, and logs what it could not do.
struct QuestPanelServices {
  std::shared_ptr<Quests::IQuestManager> questManager;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<Ads::IAdsService> adsService;
  std::shared_ptr<KxAudioService::IAudioService> audioService;
  std::shared_ptr<Localization::ILocalization> localization;
  std::shared_ptr<UIService::IUIMediator> uiMediator;

  // The services start-up registered.
  static QuestPanelServices FromLocator();
};

}  // namespace Plumvale2::GameQuests::UI
