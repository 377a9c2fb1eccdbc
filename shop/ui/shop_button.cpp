/*
 * Keeps the shop button in step with the economy's active branch, checked at the start and again
 * on the mediator's close events.
 */
#include "shop/ui/shop_button.h"

#include "economy/i_game_economy_controller.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_mediator.h"

namespace Events = Plumvale2::UIService::Events;

void ShopButton::Start() {
  Evaluate();
  // With a branch already active there is nothing to wait for; closeBottomUI stays invalid and
  // OnDestroy skips the unregistering.
  if (economy && economy->HasActiveBranch()) return;
  if (!uiMediator) return;
  engine::Handle<ShopButton> self(this);
  closeBottomUI = uiMediator->RegisterEventCallback<Events::CloseBottomUIEvent>([self](const Events::CloseBottomUIEvent*) {
    if (ShopButton* button = self.Get()) button->Evaluate();
  });
}

void ShopButton::OnDestroy() {
  if (uiMediator && closeBottomUI.IsValid())
    uiMediator->UnRegisterEventCallback<Events::CloseBottomUIEvent>(closeBottomUI);
  closeBottomUI = {};
}

void ShopButton::Evaluate() {
  if (auto* button = shopButtonObject.Get()) button->SetInteractable(economy && economy->HasActiveBranch());
}
