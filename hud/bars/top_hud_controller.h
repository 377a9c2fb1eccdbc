#pragma once

#include <memory>
#include <string>

#include "engine/subscription.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_controller.h"

namespace KorvixGames {
class ICredits;
}
namespace Plumvale2::UIService {
class IUIMediator;
}

namespace Plumvale2::Hud {
class TopHud;
}

namespace Plumvale2::Hud::Controllers {

// The top bar's logic: the money on every change of "SC", the rank on every rank-up, and the
// settings popup.
class TopHudController final : public UIService::IUIController {
 public:
  static constexpr const char* settingsPopup = "SettingsPopup";

  explicit TopHudController(TopHud& ui);
  ~TopHudController() override;
  TopHudController(const TopHudController&) = delete;
  TopHudController& operator=(const TopHudController&) = delete;

  void Init() override;
  void Destroy() override;

  void OnSCAmountChange(const std::string& creditId);
  void UpdateRank(const UIService::Events::TreeRankUpUIEvent* e);
  void UpdateRankToMax(const UIService::Events::MaxTreeRankUIEvent* e);
  void OpenSettings();

 private:
  TopHud& topHud;
  const std::string scCredit = "SC";
  std::shared_ptr<KorvixGames::ICredits> credits;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  engine::Subscription settingsClick, creditChanged;
  bool registered = false;
};

}  // namespace Plumvale2::Hud::Controllers
