#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/object.h"

namespace engine {

// A weak reference to a game object or a component (or an interface a component implements).
// Reads as empty once the object has been destroyed; callbacks that can outlive what they refer
// to capture a Handle instead of a raw pointer.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: reads like a null pointer
  Handle(T* object) {        // NOLINT: a pointer converts, as a reference would in the game code
    if (object == nullptr) return;
    const Object* base;
    if constexpr (std::is_base_of_v<Object, T>) {
      base = object;
    } else {
      // An interface type: the object behind it is found at run time.
      base = dynamic_cast<const Object*>(object);
    }
    if (base == nullptr) return;
    object_ = object;
    life_ = base->life_;
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other)  // NOLINT: upcast, as for pointers
      : object_(other.object_), life_(other.life_) {}

  T* Get() const { return life_ && life_->alive ? object_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // True between Destroy and the end of the frame that carries it out.
  bool IsDestroyPending() const { return life_ && life_->alive && life_->destroyPending; }

  void Reset() {
    object_ = nullptr;
    life_.reset();
  }

  // Identity, not liveness: two handles to the same object stay equal after it is destroyed.
  bool operator==(const Handle& other) const { return object_ == other.object_ && life_ == other.life_; }
  // Liveness: a destroyed object compares equal to null, as the game code expects.
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <typename>
  friend class Handle;

  T* object_ = nullptr;
  std::shared_ptr<const detail::ObjectLife> life_;
};

template <typename T>
Handle(T*) -> Handle<T>;

}  // namespace engine
