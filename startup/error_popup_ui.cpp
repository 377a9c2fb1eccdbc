/*
 * Fills an error popup from the arguments stored under its own scene's name and unloads that scene
 * on confirm. Start caches the scene name and the loader, which ClosePopup needs later.
 */
#include "startup/error_popup_ui.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "foundation/game_services.h"
#include "startup/error_popup_args.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Popups {

void ErrorPopupUI::Start() {
  sceneName = gameObject()->GetScene()->Name();
  sceneLoader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
  // Hooked up before the loader check, so that without a loader a click still reaches ClosePopup
  // and logs why nothing closes.
  if (auto* b = confirmButton.Get()) b->onClick.Add(this, &ErrorPopupUI::ClosePopup);
  if (!sceneLoader) {
    engine::Log::Error("ErrorPopupUI: no ISceneLoader is registered.");
    return;
  }
  // Read under its own name: a popup opened in the same frame on top would be "the current scene".
  auto args = sceneLoader->GetSceneArgumentsAs<ErrorPopupArgs>(sceneName);
  if (!args) return;
  if (auto* t = titleText.Get()) t->SetText(Localize(args->titleKey));
  if (auto* t = descriptionText.Get()) {
    const std::string description = Localize(args->descriptionKey);
    // A description without values skips the formatter, so braces in it are shown as they are.
    // With the values "3" and "5", "{0} of {1}" becomes "3 of 5".
    if (args->descriptionArguments.empty()) {
      t->SetText(description);
    } else {
      const std::vector<engine::FormatArg> values(args->descriptionArguments.begin(), args->descriptionArguments.end());
      t->SetText(engine::FormatList(engine::CultureInfo::Invariant(), description, values));
    }
  }
}

void ErrorPopupUI::OnDestroy() {
  if (auto* b = confirmButton.Get()) b->onClick.Remove(this, &ErrorPopupUI::ClosePopup);
}

std::string ErrorPopupUI::Localize(const std::string& key) const { return localize ? localize(key) : key; }

void ErrorPopupUI::ClosePopup() {
  if (closing) return;
  if (!sceneLoader) {
    engine::Log::Error("ErrorPopupUI: no ISceneLoader is registered; the popup cannot close.");
    return;
  }
  // Set before the unload is requested, so a second click while the scene is still there returns
  // at the top.
  closing = true;
  sceneLoader->UnloadScene(sceneName);
}

}  // namespace Plumvale2::Popups
