/*
 * Keeps one handler on the back-key stack from the component's start to its destruction; the
 * handler fires the component's own event, so several callbacks share a single stack entry and one
 * delay.
 */
#include "startup/back_key_register_component.h"

#include "engine/log.h"
#include "foundation/game_services.h"
#include "startup/i_back_key_service.h"

namespace Plumvale2 {

void BackKeyRegisterComponent::Start() {
  auto service = ServiceLocator::GameServices::GetService<IBackKeyService>();
  if (!service) {
    engine::Log::Error("BackKeyRegisterComponent: no IBackKeyService is registered.");
    return;
  }
  service->RegisterEvent(BackKeyAction::Bind(this, &BackKeyRegisterComponent::ExecuteEvents), backKeyDelay);
  registered = true;
}

void BackKeyRegisterComponent::OnDestroy() {
  if (!registered) return;
  // A new binding of the same object and method compares equal to the one Start registered, so no
  // copy is kept.
  if (auto service = ServiceLocator::GameServices::GetService<IBackKeyService>())
    service->UnregisterEvent(BackKeyAction::Bind(this, &BackKeyRegisterComponent::ExecuteEvents));
}

void BackKeyRegisterComponent::ExecuteEvents() { backKeyEvents.Invoke(); }

}  // namespace Plumvale2
