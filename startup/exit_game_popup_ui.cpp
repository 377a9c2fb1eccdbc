/*
 * Runs the quit confirmation: one button ends the application, while two others and the back key
 * share a single close path that unloads the popup's own scene. Start caches the scene name and
 * services, and OnDestroy undoes the registrations made there.
 */
#include "startup/exit_game_popup_ui.h"

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "foundation/game_services.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Popups {

namespace {
// A press calls the service on key down and again on release. With this lock, a key held for 0.2 s
// closes the popup without its release reaching the handler below.
constexpr float kBackKeyDelay = 0.5f;
}

void ExitGamePopupUI::Start() {
  sceneName = gameObject()->GetScene()->Name();
  sceneLoader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
  backKeyService = ServiceLocator::GameServices::GetService<IBackKeyService>();
  if (auto* b = confirmButton.Get()) b->onClick.Add(this, &ExitGamePopupUI::QuitGame);
  if (auto* b = denyButton.Get()) b->onClick.Add(this, &ExitGamePopupUI::ClosePopup);
  if (auto* b = closeButton.Get()) b->onClick.Add(this, &ExitGamePopupUI::ClosePopup);
  if (backKeyService) backKeyService->RegisterEvent(BackKeyAction::Bind(this, &ExitGamePopupUI::ClosePopup), kBackKeyDelay);
  // The popup-open sound belongs here once the audio service exists.
}

void ExitGamePopupUI::OnDestroy() {
  // Without this the stack would keep a handler bound to a destroyed component. The service
  // pointer kept since Start saves a second lookup.
  if (backKeyService) backKeyService->UnregisterEvent(BackKeyAction::Bind(this, &ExitGamePopupUI::ClosePopup));
  if (auto* b = confirmButton.Get()) b->onClick.Remove(this, &ExitGamePopupUI::QuitGame);
  if (auto* b = denyButton.Get()) b->onClick.Remove(this, &ExitGamePopupUI::ClosePopup);
  if (auto* b = closeButton.Get()) b->onClick.Remove(this, &ExitGamePopupUI::ClosePopup);
}

void ExitGamePopupUI::QuitGame() { engine::Application::Quit(); }

void ExitGamePopupUI::ClosePopup() {
  if (closing) return;
  if (!sceneLoader) {
    engine::Log::Error("ExitGamePopupUI: no ISceneLoader is registered; the popup cannot close.");
    return;
  }
  closing = true;
  sceneLoader->UnloadScene(sceneName);
}

}  // namespace Plumvale2::Popups
