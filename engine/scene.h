#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// An open scene: a name and its root objects in order. Made and freed by the SceneManager; a
// pointer to it is good until the scene is unloaded.
class Scene {
 public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  std::vector<GameObject*> RootObjects() const;
  std::size_t RootCount() const { return roots_.size(); }
  // A new active root object of this scene.
  GameObject* CreateObject(std::string name);

 private:
  friend class GameObject;
  friend class Object;
  friend class SceneManager;
  friend class Runtime;

  explicit Scene(std::string name);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
