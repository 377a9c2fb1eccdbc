/*
 * Shows and hides the collection screen and keeps its lists current. Opening runs Setup even when
 * the screen is already up, which also catches up on unlocks from while it was hidden; while it is
 * enabled, the unlock subscription runs Setup again.
 */
#include "overseers/ui/overseer_screen_ui.h"

#include "engine/game_object.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_mediator.h"
#include "overseers/overseer_analytics.h"

namespace Plumvale2::OverseerService::UI {

OverseerScreenUI::OverseerScreenUI(OverseerScreenScrollView* scrollView, std::shared_ptr<IOverseerService> overseerService,
                                   std::shared_ptr<UIService::IUIMediator> uiMediator)
    : overseerScreenScrollView(scrollView), overseerService(std::move(overseerService)), uiMediator(std::move(uiMediator)) {}

void OverseerScreenUI::ShowOverseerUI() {
  // Must be read before SetActive(true), or each opening would look like a repeat and go unlogged.
  if (!gameObject()->ActiveSelf() && overseerService)
    if (const auto analytics = overseerService->OverseerAnalytics()) analytics->LogOverseerScreenOpened();
  gameObject()->SetActive(true);
  if (uiMediator) uiMediator->DispatchEvent<UIService::Events::OpenFullScreenMenuUIEvent>();
  if (auto* scrollView = overseerScreenScrollView.Get()) scrollView->Setup();
}

void OverseerScreenUI::CloseOverseerUI() {
  gameObject()->SetActive(false);
  if (uiMediator) uiMediator->DispatchEvent<UIService::Events::CloseFullScreenMenuUIEvent>();
}

void OverseerScreenUI::OnEnable() {
  if (!overseerService) return;
  // The view is fetched from its handle at each unlock, so one that has gone by then is skipped.
  overseerUnlocked = overseerService->OnOverseerUnlocked().Add([this](const std::string&) {
    if (auto* scrollView = overseerScreenScrollView.Get()) scrollView->Setup();
  });
}

void OverseerScreenUI::OnDisable() { overseerUnlocked.Reset(); }

}  // namespace Plumvale2::OverseerService::UI
