#include "overseers/ui/overseer_level_up_popup_opener.h"

#include "overseers/ui/overseer_level_up_popup.h"
#include "overseers/ui/overseer_level_up_scene_arguments.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

void OverseerLevelUpPopupOpener::OpenLevelUpPopup() {
  auto* cell = card.Get();
  if (!cell || !sceneLoader || cell->GetOverseerId().empty()) return;
  const char* scene = OverseerLevelUpPopup::kSceneName;
  // The record is stored at the request and dropped at the close, so it marks a popup under way.
  if (sceneLoader->GetSceneArguments(scene) || sceneLoader->IsSceneLoaded(scene)) return;
  sceneLoader->LoadScene(scene, engine::LoadMode::Additive,
                         std::make_shared<OverseerLevelUpSceneArguments>(cell->GetOverseerId()));
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
