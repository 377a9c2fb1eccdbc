#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "startup/back_key_action.h"

namespace Plumvale2 {
class IBackKeyService;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Gacha::UI {

// Closes the scene `SceneName` by a click on its button or by the back key (taken while the
// button lives, so the key under the scene does not open the exit popup). Only the first close
// counts.
class ScreenCloseButton final : public engine::Component {
 public:
  static constexpr float kBackKeyDelay = 0.5f;

  ScreenCloseButton(std::string sceneName, std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
                    std::shared_ptr<IBackKeyService> backKey, engine::Button* button)
      : SceneName(std::move(sceneName)), sceneLoader(std::move(sceneLoader)), backKey(std::move(backKey)), button(button) {}

  void Close();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ReleaseBackKey();

  std::string SceneName;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<IBackKeyService> backKey;
  engine::Handle<engine::Button> button;
  engine::Subscription click;
  BackKeyAction closeAction;
  bool closed = false;
};

}  // namespace Plumvale2::Gacha::UI
