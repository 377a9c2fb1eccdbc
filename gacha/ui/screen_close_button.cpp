/*
 * Closes a scene once, by button or back key: Start hooks up both, and Close gives the back key up
 * before asking the loader to unload.
 */
#include "gacha/ui/screen_close_button.h"

#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Gacha::UI {

void ScreenCloseButton::Start() {
  if (auto* b = button.Get()) click = b->onClick.Add([this] { Close(); });
  if (backKey) {
    closeAction = BackKeyAction::Bind(this, &ScreenCloseButton::Close);
    backKey->RegisterEvent(closeAction, kBackKeyDelay);
  }
}

void ScreenCloseButton::OnDestroy() { ReleaseBackKey(); }

void ScreenCloseButton::ReleaseBackKey() {
  if (backKey && closeAction) backKey->UnregisterEvent(closeAction);
  // Cleared so that OnDestroy after a Close does not unregister again.
  closeAction = {};
}

void ScreenCloseButton::Close() {
  if (closed) return;
  closed = true;
  ReleaseBackKey();
  if (sceneLoader) sceneLoader->UnloadScene(SceneName);
}

}  // namespace Plumvale2::Gacha::UI
