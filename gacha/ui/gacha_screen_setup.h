#pragma once

#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "overseers/ui/overseer_info_object.h"

namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Gacha::UI {

// Starts the cut-scene when it is created: reads its GachaSceneArguments by its own scene's name,
// binds the holder to the drawn overseer and rings the phone ("Simple" for a free draw, "Fancy"
// for a common one). Without a record for an overseer of the collection it logs an error and
// closes its scene.
class GachaScreenSetup final : public engine::Component {
 public:
  GachaScreenSetup(OverseerService::UI::OverseerInfoObject* holder, engine::Animator* phoneAnimator,
                   std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader)
      : overseerInfoObject(holder), PhoneAnimator(phoneAnimator), sceneLoader(std::move(sceneLoader)) {}

 protected:
  void Awake() override;

 private:
  void Close(const std::string& sceneName, const std::string& why);

  engine::Handle<OverseerService::UI::OverseerInfoObject> overseerInfoObject;
  engine::Handle<engine::Animator> PhoneAnimator;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
};

}  // namespace Plumvale2::Gacha::UI
