#pragma once

#include <concepts>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/log.h"
#include "foundation/event_delegate.h"
#include "foundation/kx_event.h"
#include "foundation/listener_key.h"
#include "foundation/listener_token.h"

namespace KXUnity::Events {

// An event bus. A listener is registered per exact event type and identified either by
// (object, member function) or by a token; adding the same identity twice for one type changes
// nothing, and one identity may be registered under several types. Main thread only.
//
// Templates cannot be virtual, so the typed operations are helpers over a type-erased core.
class IEventManager {
 public:
  virtual ~IEventManager() = default;

  template <EventType T, class Owner, class Base>
    requires std::derived_from<Owner, Base>
  void AddEventListener(Owner* object, void (Base::*fn)(const T*)) {
    if (object == nullptr || fn == nullptr) {
      engine::Log::Error("IEventManager: a listener without object or function was not added.");
      return;
    }
    AddListener(typeid(T), ListenerKey::FromMember(object, fn), WrapMember<T>(object, fn));
  }

  // Each call adds a new listener; the token removes it or adds the same identity under
  // another type.
  template <EventType T>
  ListenerToken AddEventListener(EventDelegate<T> del) {
    const ListenerToken token = ListenerToken::Next();
    AddEventListener<T>(token, std::move(del));
    return token;
  }

  template <EventType T>
  void AddEventListener(ListenerToken token, EventDelegate<T> del) {
    if (!token.IsValid() || !del) {
      engine::Log::Error("IEventManager: a listener without token or callback was not added.");
      return;
    }
    AddListener(typeid(T), ListenerKey::FromToken(token), WrapDelegate<T>(std::move(del)));
  }

  // Removal is by exact type: removing under a base type leaves a derived-type registration.
  template <EventType T, class Owner, class Base>
    requires std::derived_from<Owner, Base>
  void RemoveEventListener(Owner* object, void (Base::*fn)(const T*)) {
    RemoveListener(typeid(T), ListenerKey::FromMember(object, fn));
  }

  template <EventType T>
  void RemoveEventListener(ListenerToken token) {
    RemoveListener(typeid(T), ListenerKey::FromToken(token));
  }

  // Delivers e to the listeners of its exact run-time type; base-type listeners get nothing.
  void DispatchEvent(const KXEvent& e) { Dispatch(typeid(e), &e); }

  // Delivers null to the listeners of T: events without data cost no object.
  template <EventType T>
  void DispatchEvent() {
    Dispatch(typeid(T), nullptr);
  }

  // Forgets every listener of every type.
  virtual void Clear() = 0;

  // The type-erased core; another bus may forward to it.
  virtual void AddListener(std::type_index type, const ListenerKey& key, StoredDelegate del) = 0;
  virtual void RemoveListener(std::type_index type, const ListenerKey& key) = 0;
  virtual void Dispatch(std::type_index type, const KXEvent* e) = 0;
};

}  // namespace KXUnity::Events
