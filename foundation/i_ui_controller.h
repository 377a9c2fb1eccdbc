#pragma once

namespace Plumvale2::UIService {

// The controller half of a screen or HUD element. Its view creates it, calls Init when the view
// starts and Destroy when the view is destroyed; Destroy releases whatever Init subscribed.
class IUIController {
 public:
  virtual ~IUIController() = default;

  virtual void Init() = 0;
  virtual void Destroy() = 0;
};

}  // namespace Plumvale2::UIService
