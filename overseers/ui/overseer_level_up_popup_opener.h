#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "overseers/ui/overseer_screen_scroll_view_cell.h"

namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// On a collection card: opens "ManagerPopup" additively for the card's overseer. While one is
// open or opening, a further press opens nothing, so a double tap gives one popup.
class OverseerLevelUpPopupOpener final : public engine::Component {
 public:
  OverseerLevelUpPopupOpener(OverseerScreenScrollViewCell* card, std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader)
      : card(card), sceneLoader(std::move(sceneLoader)) {}

  void OpenLevelUpPopup();

 private:
  engine::Handle<OverseerScreenScrollViewCell> card;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
