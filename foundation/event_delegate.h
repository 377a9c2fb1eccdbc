#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "foundation/kx_event.h"

namespace KXUnity::Events {

template <class T>
concept EventType = std::derived_from<T, KXEvent>;

// A listener of events of type T; it receives null for an event sent without an object.
template <EventType T>
using EventDelegate = std::function<void(const T*)>;

// The stored, type-erased form of a listener (the bus's non-generic delegate; named apart
// because an alias template and a plain alias cannot share a name).
using StoredDelegate = std::function<void(const KXEvent*)>;

// The bus calls a wrapper only with events of exactly type T (or null), so the cast is exact.
template <EventType T>
StoredDelegate WrapDelegate(EventDelegate<T> del) {
  return [del = std::move(del)](const KXEvent* e) { del(static_cast<const T*>(e)); };
}

template <EventType T, class Owner, class Base>
StoredDelegate WrapMember(Owner* object, void (Base::*fn)(const T*)) {
  return [object, fn](const KXEvent* e) { (object->*fn)(static_cast<const T*>(e)); };
}

}  // namespace KXUnity::Events
