#pragma once

#include <memory>
#include <string_view>

#include "foundation/i_ui_mediator.h"
#include "foundation/kx_event_manager.h"

namespace Plumvale2::UIService {

// The interface-event bus over a private KXEventManager. Construction does nothing; every
// operation before Init (or after Reset) logs an error and is ignored.
class UIMediator : public IUIMediator {
 public:
  UIMediator() = default;

  void Init() override;
  void Reset() override;

 protected:
  std::shared_ptr<KXUnity::Events::IEventManager> UIEventBus(std::string_view operation) override;

 private:
  std::shared_ptr<KXUnity::Events::KXEventManager> uiEventManager_;
};

}  // namespace Plumvale2::UIService
