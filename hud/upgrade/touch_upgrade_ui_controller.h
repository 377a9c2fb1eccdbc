#pragma once

#include <memory>

#include "foundation/i_ui_controller.h"

namespace Plumvale2::UIService {
class IUIMediator;
namespace Events {
class OpenUpgradeUIEvent;
}
}  // namespace Plumvale2::UIService

namespace Plumvale2::GameEconomy::UI {
class TouchUpgradeUI;
}

namespace Plumvale2::GameEconomy::UI::Controllers {

// Shows the touch card on every opening of the upgrade panel, unless the card is hidden.
class TouchUpgradeUIController final : public Plumvale2::UIService::IUIController {
 public:
  explicit TouchUpgradeUIController(TouchUpgradeUI* card) : touchUpgradeUi(card) {}

  // Registers OpenUpgrades for OpenUpgradeUIEvent on the UI mediator (logged and skipped without one).
  void Init() override;
  void Destroy() override;

  void OpenUpgrades(const Plumvale2::UIService::Events::OpenUpgradeUIEvent* event);

 private:
  TouchUpgradeUI* touchUpgradeUi;
  std::shared_ptr<Plumvale2::UIService::IUIMediator> uiMediator;
};

}  // namespace Plumvale2::GameEconomy::UI::Controllers
