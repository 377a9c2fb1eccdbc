/*
 * Copies six services out of the global locator into one plain struct with which a panel can be
 * built.
 */
#include "quests/ui/quest_panel_services.h"

#include "ads/i_ads_service.h"
#include "audio/i_audio_service.h"
#include "foundation/game_services.h"
#include "foundation/i_ui_mediator.h"
#include "localization/i_localization.h"
#include "quests/i_quest_manager.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::GameQuests::UI {

QuestPanelServices QuestPanelServices::FromLocator() {
  using ServiceLocator::GameServices;
  QuestPanelServices services;
  // The struct keeps what is registered at this moment; later registrations don't reach it. Nulls
  // pass through unreported: the controller's Init logs a missing quest manager and tests the
  // other services it uses.
  services.questManager = GameServices::GetService<Quests::IQuestManager>();
  services.sceneLoader = GameServices::GetService<SceneManagement::ISceneLoader>();
  services.adsService = GameServices::GetService<Ads::IAdsService>();
  services.audioService = GameServices::GetService<KxAudioService::IAudioService>();
  services.localization = GameServices::GetService<Localization::ILocalization>();
  services.uiMediator = GameServices::GetService<UIService::IUIMediator>();
  return services;
}

}  // namespace Plumvale2::GameQuests::UI
