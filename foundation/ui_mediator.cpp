#include "foundation/ui_mediator.h"

#include <string>

#include "engine/log.h"

namespace Plumvale2::UIService {

void UIMediator::Init() { uiEventManager_ = std::make_shared<KXUnity::Events::KXEventManager>(); }

void UIMediator::Reset() {
  if (!uiEventManager_) {
    engine::Log::Error("UIMediator: Reset called before Init; ignored.");
    return;
  }
  // A dispatch in progress keeps its own reference; it finds every slot nulled.
  const auto bus = std::move(uiEventManager_);
  bus->Clear();
}

std::shared_ptr<KXUnity::Events::IEventManager> UIMediator::UIEventBus(std::string_view operation) {
  if (!uiEventManager_)
    engine::Log::Error("UIMediator: " + std::string(operation) + " called before Init; ignored.");
  return uiEventManager_;
}

}  // namespace Plumvale2::UIService
