#pragma once

#include <memory>

#include "engine/log.h"

namespace engine {

class Component;
class GameObject;
template <typename T>
class Handle;

namespace detail {

// Shared between an object and every Handle to it, so a Handle can outlive the object.
struct ObjectLife {
  bool alive = true;
  bool destroyPending = false;
};

// Life-cycle calls and callbacks never end the frame: whatever they throw is logged.
template <typename F>
void RunGuarded(F&& f) noexcept {
  try {
    f();
  } catch (...) {
    Log::CurrentException();
  }
}

}  // namespace detail

// Common base of game objects and components: deferred destruction and scene-wide finds.
// Objects are created only by the engine (GameObject::Create, AddComponent) and owned by it.
class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Destroys a game object (with its children) or a component at the end of the current frame.
  // Null and repeated calls are ignored.
  static void Destroy(Object* object);
  // Moves the root object (or the root a component sits on) into the scene that survives single
  // loads. A non-root object is refused with a warning, as only whole trees can be kept.
  static void DontDestroyOnLoad(Object* object);

  // First component of type T on an active object of the open scenes: scenes in load order, then
  // the objects kept across loads; each scene in hierarchy order.
  template <typename T>
  static T* FindObjectOfType();

  bool IsDestroyPending() const { return life_->destroyPending; }

 protected:
  Object();
  // Makes every Handle to this object read as empty.
  void MarkDead() { life_->alive = false; }

 private:
  template <typename>
  friend class Handle;
  friend class Runtime;
  friend class GameObject;  // marks its components dead with itself

  // Visits components of active objects in find order until `match` returns true.
  static Component* FindFirstComponent(bool (*match)(Component*));

  std::shared_ptr<detail::ObjectLife> life_;
};

template <typename T>
T* Object::FindObjectOfType() {
  Component* found = FindFirstComponent([](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
  return dynamic_cast<T*>(found);
}

}  // namespace engine
