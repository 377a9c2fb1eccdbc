#include "startup/back_key_service.h"

#include <algorithm>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "startup/back_key_component.h"

namespace Plumvale2 {

BackKeyService::BackKeyService(BackKeyAction rootAction) {
  if (engine::GameObject* go = engine::GameObject::Create("BackKeyService")) {
    engine::Object::DontDestroyOnLoad(go);
    auto* c = go->AddComponent<BackKeyComponent>();
    c->SetService(this);
    component = c;
  }
  RegisterEvent(std::move(rootAction), kRootDelay);
}

BackKeyService::~BackKeyService() {
  // The component may outlive the service in tests; it must not call back into freed memory.
  if (BackKeyComponent* c = component.Get()) {
    c->SetService(nullptr);
    engine::Object::Destroy(c->gameObject());
  }
}

void BackKeyService::RegisterEvent(BackKeyAction action, float delay) {
  if (!action) {
    engine::Log::Error("BackKeyService: a back-key handler without a callback was not registered.");
    return;
  }
  registeredActions.push_back({std::move(action), delay});
}

void BackKeyService::UnregisterEvent(const BackKeyAction& action) {
  auto it = std::find_if(registeredActions.begin(), registeredActions.end(),
                         [&](const BackKeyEntry& e) { return e.BackKeyAction == action; });
  if (it != registeredActions.end()) registeredActions.erase(it);
}

bool BackKeyService::CanExecute() const { return engine::Time::RealtimeSinceStartup() >= lockedUntil; }

void BackKeyService::ExecuteBackKey() {
  if (!CanExecute() || registeredActions.empty()) return;
  // A copy: the handler may register or unregister and so move the stack under it.
  const BackKeyEntry top = registeredActions.back();
  lockedUntil = engine::Time::RealtimeSinceStartup() + top.Delay;
  top.BackKeyAction();
}

}  // namespace Plumvale2
