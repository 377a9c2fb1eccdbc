#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "hud/bottom_panels.h"
#include "overseers/i_overseer_service.h"
#include "overseers/ui/overseer_screen_scroll_view.h"

namespace Plumvale2::UIService {
class IUIMediator;
}

namespace Plumvale2::OverseerService::UI {

// The overseer collection, the bottom bar's full-screen menu. While shown it follows unlocks at
// once: a newly unlocked overseer moves from the locked list to the unlocked one.
class OverseerScreenUI final : public engine::Component, public Hud::IFullScreenMenu {
 public:
  OverseerScreenUI(OverseerScreenScrollView* overseerScreenScrollView, std::shared_ptr<IOverseerService> overseerService,
                   std::shared_ptr<UIService::IUIMediator> uiMediator);

  // "overseer_menu" when it was hidden; shows it, tells the bus and sets the lists up.
  void ShowOverseerUI();
  void CloseOverseerUI();
  void Show() override { ShowOverseerUI(); }
  void Close() override { CloseOverseerUI(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<OverseerScreenScrollView> overseerScreenScrollView;
  std::shared_ptr<IOverseerService> overseerService;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  engine::Subscription overseerUnlocked;
};

}  // namespace Plumvale2::OverseerService::UI
