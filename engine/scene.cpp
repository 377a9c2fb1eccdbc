/*
 * Hands out a scene's roots as plain pointers and leaves the making of new ones to GameObject.
 */
#include "engine/scene.h"

#include "engine/game_object.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Defined here, where GameObject is a complete type, because deleting the owned roots needs that.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& r : roots_) roots.push_back(r.get());
  return roots;
}

GameObject* Scene::CreateObject(std::string name) {
  return GameObject::MakeRoot(std::move(name), *this);
}

}  // namespace engine
