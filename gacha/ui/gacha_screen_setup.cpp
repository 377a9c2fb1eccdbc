/*
 * Turns the scene's record into a ringing phone, or closes the scene. Awake checks the loader, the
 * record, the holder and the overseer in that order and stops at the first that fails, so the
 * phone is triggered only for a known overseer.
 */
#include "gacha/ui/gacha_screen_setup.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "gacha/gacha_scene_arguments.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Gacha::UI {

void GachaScreenSetup::Awake() {
  const std::string sceneName = gameObject()->GetScene()->Name();
  if (!sceneLoader) {
    engine::Log::Error(sceneName + ": no ISceneLoader is registered; the cut-scene cannot start.");
    // Returns without Close, which needs the loader to unload the scene.
    return;
  }
  // Read under its own name: a popup opened on top in the same frame would be "the current scene".
  const auto args = sceneLoader->GetSceneArgumentsAs<GachaSceneArguments>(sceneName);
  if (!args) return Close(sceneName, "opened without its GachaSceneArguments");
  auto* holder = overseerInfoObject.Get();
  if (!holder) return Close(sceneName, "it has no overseer holder");
  holder->SetOverseer(args->OverseerId);
  // Tested after SetOverseer, since an unknown id shows only as a null Info().
  if (!holder->Info()) return Close(sceneName, "there is no overseer \"" + args->OverseerId + "\"");
  if (auto* phone = PhoneAnimator.Get()) phone->SetTrigger(args->IsFree ? "Simple" : "Fancy");
}

void GachaScreenSetup::Close(const std::string& sceneName, const std::string& why) {
  engine::Log::Error(sceneName + ": " + why + "; the cut-scene closes.");
  sceneLoader->UnloadScene(sceneName);
}

}  // namespace Plumvale2::Gacha::UI
