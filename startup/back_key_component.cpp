#include "startup/back_key_component.h"

#include "engine/input.h"
#include "startup/i_back_key_service.h"

namespace Plumvale2 {

void BackKeyComponent::Update() {
  if (service_ == nullptr) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) service_->ExecuteBackKey();
  // The service may have been detached by the handler above.
  if (service_ != nullptr && engine::Input::GetKeyUp(engine::KeyCode::Escape)) service_->ExecuteBackKey();
}

}  // namespace Plumvale2
