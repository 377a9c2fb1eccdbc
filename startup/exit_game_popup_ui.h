#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2 {
class IBackKeyService;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Popups {

// View of "ExitGamePopup", the quit confirmation: confirm quits the application; deny, close and
// the back key close the popup.
class ExitGamePopupUI final : public engine::Component {
 public:
  ExitGamePopupUI(engine::Button* confirm, engine::Button* deny, engine::Button* close)
      : confirmButton(confirm), denyButton(deny), closeButton(close) {}

  void QuitGame();
  // Unloads this popup's own scene by name: "the current scene" may be another popup opened on
  // top of this one. Only the first call counts.
  void ClosePopup();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Button> confirmButton;
  engine::Handle<engine::Button> denyButton;
  engine::Handle<engine::Button> closeButton;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<IBackKeyService> backKeyService;
  std::string sceneName;
  bool closing = false;
};

}  // namespace Plumvale2::Popups
