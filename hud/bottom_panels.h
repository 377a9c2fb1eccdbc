#pragma once

// What the bottom bar needs of the panels it opens. Each panel is a scene component implementing
// one of these; the bar holds it as engine::Handle<Interface>, so a panel that is not built (or is
// gone) is simply absent and its button stays hidden.

namespace Plumvale2::Hud {

// The upgrade panel: the bar opens it by dispatching OpenUpgradeUIEvent and closes it here.
class IUpgradePanel {
 public:
  virtual ~IUpgradePanel() = default;
  virtual void CloseUpgradeUI() = 0;
};

// A full-screen menu opened over the bar's default state (the shop, the overseer collection).
class IFullScreenMenu {
 public:
  virtual ~IFullScreenMenu() = default;
  virtual void Show() = 0;
  virtual void Close() = 0;
};

// The power-rain panel, told when the bar has opened it.
class IPowerRainPanel {
 public:
  virtual ~IPowerRainPanel() = default;
  virtual void ScreenOpened() = 0;
};

}  // namespace Plumvale2::Hud
