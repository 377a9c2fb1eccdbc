#pragma once

#include <concepts>
#include <memory>
#include <string_view>
#include <utility>

#include "foundation/i_event_manager.h"

namespace Plumvale2::UIService {

// The bus for interface events that cross screens. It works only between Init and Reset; the
// typed operations forward to the bus that UIEventBus hands out and do nothing without one.
class IUIMediator {
 public:
  template <class T>
  using EventDelegate = KXUnity::Events::EventDelegate<T>;
  using ListenerToken = KXUnity::Events::ListenerToken;

  virtual ~IUIMediator() = default;

  template <KXUnity::Events::EventType T, class Owner, class Base>
    requires std::derived_from<Owner, Base>
  void RegisterEventCallback(Owner* object, void (Base::*fn)(const T*)) {
    if (const auto bus = UIEventBus("RegisterEventCallback")) bus->template AddEventListener<T>(object, fn);
  }

  // An invalid token when there is no bus.
  template <KXUnity::Events::EventType T>
  ListenerToken RegisterEventCallback(EventDelegate<T> listener) {
    const auto bus = UIEventBus("RegisterEventCallback");
    return bus ? bus->template AddEventListener<T>(std::move(listener)) : ListenerToken{};
  }

  template <KXUnity::Events::EventType T>
  void RegisterEventCallback(ListenerToken token, EventDelegate<T> listener) {
    if (const auto bus = UIEventBus("RegisterEventCallback")) bus->template AddEventListener<T>(token, std::move(listener));
  }

  template <KXUnity::Events::EventType T, class Owner, class Base>
    requires std::derived_from<Owner, Base>
  void UnRegisterEventCallback(Owner* object, void (Base::*fn)(const T*)) {
    if (const auto bus = UIEventBus("UnRegisterEventCallback")) bus->template RemoveEventListener<T>(object, fn);
  }

  template <KXUnity::Events::EventType T>
  void UnRegisterEventCallback(ListenerToken token) {
    if (const auto bus = UIEventBus("UnRegisterEventCallback")) bus->template RemoveEventListener<T>(token);
  }

  template <KXUnity::Events::EventType T>
  void DispatchEvent() {
    if (const auto bus = UIEventBus("DispatchEvent")) bus->template DispatchEvent<T>();
  }

  void DispatchEvent(const KXUnity::Events::KXEvent& e) {
    if (const auto bus = UIEventBus("DispatchEvent")) bus->DispatchEvent(e);
  }

  // Creates a new private bus.
  virtual void Init() = 0;
  // Clears the private bus and drops it.
  virtual void Reset() = 0;

 protected:
  // The private bus, or null (reported under the operation's name) before Init or after Reset.
  // Shared, so a listener that calls Reset does not destroy the bus that is calling it.
  virtual std::shared_ptr<KXUnity::Events::IEventManager> UIEventBus(std::string_view operation) = 0;
};

}  // namespace Plumvale2::UIService
