#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace ServiceLocator {

// Process-wide map from an interface type to the one object that serves it. The key is exactly the
// type argument given: a service registered under its interface is not found under its concrete
// class. Main thread only; nothing is locked.
class GameServices {
 public:
  GameServices() = delete;

  // Replaces any earlier entry under T silently.
  template <class T>
  static void RegisterService(std::shared_ptr<T> service) {
    Store(typeid(T), std::move(service));
  }

  // Null when nothing is registered under T.
  template <class T>
  static std::shared_ptr<T> GetService() {
    // The entry under T was stored from a std::shared_ptr<T>, so the cast gives back that pointer.
    return std::static_pointer_cast<T>(Find(typeid(T)));
  }

  // The service registered under T, for code that cannot go on without it: std::logic_error
  // naming T when there is none.
  template <class T>
  static T& Require() {
    return *RequireShared<T>();
  }

  // As Require, for a holder that keeps the service alive with it; never null.
  template <class T>
  static std::shared_ptr<T> RequireShared() {
    std::shared_ptr<T> service = GetService<T>();
    if (!service) ThrowMissing(typeid(T));
    return service;
  }

  // Nothing happens when there is no entry under T.
  template <class T>
  static void DeregisterService() {
    Remove(typeid(T));
  }

  // Forgets every entry. For tests, which need a clean locator per case; the game never calls it.
  static void Clear();

 private:
  static void Store(std::type_index type, std::shared_ptr<void> service);
  static std::shared_ptr<void> Find(std::type_index type);
  static void Remove(std::type_index type);
  [[noreturn]] static void ThrowMissing(const std::type_info& type);
};

}  // namespace ServiceLocator
