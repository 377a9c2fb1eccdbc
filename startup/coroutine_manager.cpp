#include "startup/coroutine_manager.h"

#include "engine/game_object.h"

namespace Plumvale2 {

engine::Handle<CoroutineManager>& CoroutineManager::Current() {
  static engine::Handle<CoroutineManager> current;
  return current;
}

CoroutineManager* CoroutineManager::Instance() {
  auto& current = Current();
  if (current && !current.IsDestroyPending() && !current->gameObject()->IsDestroyPending()) return current.Get();
  engine::GameObject* host = engine::GameObject::Create(kObjectName);
  if (host == nullptr) return nullptr;
  current = host->AddComponent<CoroutineManager>();
  return current.Get();
}

// A host placed by a scene builder becomes the current one as well.
void CoroutineManager::Awake() { Current() = this; }

}  // namespace Plumvale2
