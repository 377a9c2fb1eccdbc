/*
 * Fills the popup from the arguments stored under its scene's name and unloads that scene on
 * confirm. Start does the filling; ClosePopup serves both the button and the case of missing
 * arguments.
 */
#include "shop/ui/purchase_success_ui.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "localization/i_localization.h"
#include "shop/ui/purchase_success_popup_args.h"
#include "startup/i_scene_loader.h"

namespace Shop::UI {

void PurchaseSuccessUI::Start() {
  // Set first: the argument lookup, the error text and ClosePopup all depend on it.
  sceneName = gameObject()->GetScene()->Name();
  engine::Handle<PurchaseSuccessUI> self(this);
  if (auto* button = confirmButton.Get()) confirmClick = button->onClick.Add([self] {
      if (PurchaseSuccessUI* ui = self.Get()) ui->ClosePopup();
    });
  if (!sceneLoader) {
    engine::Log::Error("PurchaseSuccessUI: no ISceneLoader is registered.");
    return;
  }
  const auto args = sceneLoader->GetSceneArgumentsAs<PurchaseSuccessPopupArgs>(sceneName);
  if (!args) {
    engine::Log::Error("PurchaseSuccessUI: " + sceneName + " was opened without its PurchaseSuccessPopupArgs; it closes.");
    ClosePopup();
    return;
  }
  if (auto* image = productImage.Get()) image->SetSprite({args->productImage});
  // Without a localization the bare product name stands in for the thank-you line.
  if (auto* text = descriptionText.Get())
    text->SetText(localization ? localization->GetAndFormat(DESCRIPTION_LOCALIZATION, {args->productName})
                               : args->productName);
}

void PurchaseSuccessUI::OnDestroy() { confirmClick.Reset(); }

void PurchaseSuccessUI::ClosePopup() {
  if (closing || !sceneLoader) return;
  // Set before the unload, so a second press while the scene is going away returns early.
  closing = true;
  sceneLoader->UnloadScene(sceneName);
}

}  // namespace Shop::UI
