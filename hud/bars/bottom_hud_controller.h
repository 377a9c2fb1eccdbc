/*
 * Declares the link between the bottom bar, the UI bus and analytics. It works between Init and
 * Destroy, holding the subscriptions and services that its handlers need.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/subscription.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_controller.h"

namespace KorvixGames {
class IAnalytics;
}
namespace Plumvale2::UIService {
class IUIMediator;
}

namespace Plumvale2::Hud {
class BottomHud;
}

namespace Plumvale2::Hud::Controllers {

// The bottom bar's logic: what opening a panel reports and starts, and "Main_Screen" on every close.
class BottomHudController final : public UIService::IUIController {
 public:
  static constexpr const char* softCurrencyName = "SC";
  static constexpr const char* kTreeInteractionsPlacement = "tree_interactions";

  explicit BottomHudController(BottomHud& bottomHud);
  ~BottomHudController() override;
  // Not copyable: the callbacks registered by Init point to this one object.
  BottomHudController(const BottomHudController&) = delete;
  BottomHudController& operator=(const BottomHudController&) = delete;

  void Init() override;
  void Destroy() override;

  void OnOpenUpgrade();
  void OnOpenPowerRain();
  void OnOpenLandmarks();
  void CloseBottomUIClicked();
  void CloseBottomCallback(const UIService::Events::CloseBottomUIEvent* e);
  void SetScreenAnalytics(const std::string& screen);

 private:
  // A plain reference, so the bar must outlive the controller.
  BottomHud& bottomHud;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
  engine::Subscription upgrade, powerRain, landmarks;
  // True while the bus holds the callback; it pairs each registration with one removal.
  bool registered = false;
};

}  // namespace Plumvale2::Hud::Controllers
