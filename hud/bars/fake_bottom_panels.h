#pragma once

// Stand-ins for the panels the bottom bar opens (hud/bottom_panels.h), behaving towards the bar
// and the UI bus as the real ones do (header only, for tests).

#include <memory>

#include "engine/component.h"
#include "foundation/events/ui_events.h"
#include "foundation/game_services.h"
#include "foundation/i_ui_mediator.h"
#include "hud/bottom_panels.h"

namespace plumtest {

// The upgrade panel as the bar sees it: closed by CloseUpgradeUI, and (as its controller does)
// ending its refreshes on CloseBottomUIEvent, which it counts.
class FakeUpgradePanel final : public engine::Component, public Plumvale2::Hud::IUpgradePanel {
 public:
  void CloseUpgradeUI() override { ++closes; }
  void OnCloseBottom(const Plumvale2::UIService::Events::CloseBottomUIEvent*) { ++closeBottomEvents; }
  void OnOpen(const Plumvale2::UIService::Events::OpenUpgradeUIEvent*) { ++opens; }

  int opens = 0, closes = 0, closeBottomEvents = 0;

 protected:
  void Start() override {
    mediator = ServiceLocator::GameServices::GetService<Plumvale2::UIService::IUIMediator>();
    if (!mediator) return;
    mediator->RegisterEventCallback<Plumvale2::UIService::Events::CloseBottomUIEvent>(this, &FakeUpgradePanel::OnCloseBottom);
    mediator->RegisterEventCallback<Plumvale2::UIService::Events::OpenUpgradeUIEvent>(this, &FakeUpgradePanel::OnOpen);
  }
  void OnDestroy() override {
    if (!mediator) return;
    mediator->UnRegisterEventCallback<Plumvale2::UIService::Events::CloseBottomUIEvent>(this, &FakeUpgradePanel::OnCloseBottom);
    mediator->UnRegisterEventCallback<Plumvale2::UIService::Events::OpenUpgradeUIEvent>(this, &FakeUpgradePanel::OnOpen);
  }

 private:
  std::shared_ptr<Plumvale2::UIService::IUIMediator> mediator;
};

// A full-screen menu (the shop, the overseer screen): it announces its showing and closing on
// the UI bus, as the real menus do.
class FakeFullScreenMenu final : public engine::Component, public Plumvale2::Hud::IFullScreenMenu {
 public:
  void Show() override {
    ++shows;
    open = true;
    Announce(true);
  }
  void Close() override {
    if (!open) return;
    ++closes;
    open = false;
    Announce(false);
  }
  int shows = 0, closes = 0;
  bool open = false;

 private:
  static void Announce(bool opened) {
    const auto mediator = ServiceLocator::GameServices::GetService<Plumvale2::UIService::IUIMediator>();
    if (!mediator) return;
    if (opened) {
      mediator->DispatchEvent<Plumvale2::UIService::Events::OpenFullScreenMenuUIEvent>();
    } else {
      mediator->DispatchEvent<Plumvale2::UIService::Events::CloseFullScreenMenuUIEvent>();
    }
  }
};

class FakePowerRainPanel final : public engine::Component, public Plumvale2::Hud::IPowerRainPanel {
 public:
  void ScreenOpened() override { ++opened; }
  int opened = 0;
};

}  // namespace plumtest
