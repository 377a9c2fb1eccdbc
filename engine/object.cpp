/*
 * Implements the base of engine objects: the life record that handles share, deferred destruction,
 * moving a root into the kept scene, and the component search behind FindObjectOfType. Destroy
 * only queues an object with the current runtime, while the destructor is what marks the life
 * record dead here.
 */
#include "engine/object.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/life_cycle.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

namespace engine {

Object::Object() : life_(std::make_shared<detail::ObjectLife>()) {}

Object::~Object() { MarkDead(); }

void Object::Destroy(Object* object) {
  if (object == nullptr) return;
  // Tested before the runtime is looked up, so a loose component never enters the destroy queue:
  // its owner frees it.
  if (auto* component = dynamic_cast<Component*>(object); component != nullptr && LifeCycle::IsLoose(*component)) {
    Log::Error("Object::Destroy: the component is not on a game object; its owner frees it");
    return;
  }
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) {
    Log::Error("Object::Destroy: no runtime");
    return;
  }
  runtime->QueueDestroy(object);
}

void Object::DontDestroyOnLoad(Object* object) {
  SceneManager* scenes = SceneManager::Current();
  if (object == nullptr || scenes == nullptr) return;
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (auto* component = dynamic_cast<Component*>(object)) go = component->gameObject();
  if (go == nullptr) return;
  if (go->parent_ != nullptr) {
    Log::Warning("DontDestroyOnLoad only works for root objects: '" + go->Name() + "' has a parent");
    return;
  }
  Scene* kept = scenes->KeptScene();
  // A repeated call ends here, so the object keeps its place among the kept roots.
  if (go->scene_ == kept) return;
  // Ownership is held in this local between leaving the old owner and joining the kept roots, so
  // the object stays alive throughout.
  auto owned = go->DetachFromOwner();
  go->scene_ = kept;
  kept->roots_.push_back(std::move(owned));
}

Component* Object::FindFirstComponent(bool (*match)(Component*)) {
  SceneManager* scenes = SceneManager::Current();
  if (scenes == nullptr) return nullptr;
  Component* found = nullptr;
  scenes->FirstActive([&](GameObject& go) {
    for (const auto& c : go.components_) {
      if (match(c.get())) {
        found = c.get();
        // Returning true ends the walk over the objects, so the first match in component order
        // wins.
        return true;
      }
    }
    return false;
  });
  return found;
}

}  // namespace engine
