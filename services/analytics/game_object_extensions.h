#pragma once

#include <functional>

#include "engine/game_object.h"

namespace KorvixGames {

class GameObjectExtensions {
 public:
  GameObjectExtensions() = delete;

  // Adds a T to `host` while the host is inactive, lets `init` configure it, then gives the host
  // back its earlier active state: the component wakes (Awake, OnEnable) only once configured.
  template <typename T>
  static T* AddComponentWithInit(engine::GameObject& host, const std::function<void(T&)>& init) {
    const bool wasActive = host.ActiveSelf();
    host.SetActive(false);
    T* component = host.AddComponent<T>();
    if (init) init(*component);
    host.SetActive(wasActive);
    return component;
  }
};

}  // namespace KorvixGames
