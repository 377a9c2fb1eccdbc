#pragma once

#include <memory>
#include <string>

#include "engine/scene_manager.h"
#include "startup/scene_arguments.h"

namespace Plumvale2::SceneManagement {

// The one way the game opens and closes its scenes. Keeps the names of the scenes opened
// through it, in order (the last is the current scene), and one argument record per name.
// Loads and unloads are only started; the engine carries them out at the end of the frame.
class ISceneLoader {
 public:
  virtual ~ISceneLoader() = default;

  // The scene opened last through the loader; "" before the first load.
  virtual std::string GetCurrentScene() const = 0;
  // Replaces any earlier record of that name.
  virtual void SetArgumentsForScene(const std::string& sceneName, std::shared_ptr<SceneArguments> args) = 0;
  // Single mode first forgets every name and record, so the new scene is the only entry. A
  // record given here is in place before the new scene's components start.
  virtual void LoadScene(const std::string& sceneName, engine::LoadMode mode,
                         std::shared_ptr<SceneArguments> args = nullptr) = 0;
  // Forgets the first entry of that name and its record, and starts the engine's unload. An
  // empty name does nothing.
  virtual void UnloadScene(const std::string& sceneName) = 0;
  // Null when no record is stored under the name.
  virtual std::shared_ptr<SceneArguments> GetSceneArguments(const std::string& sceneName) const = 0;
  virtual void UnloadSceneArguments(const std::string& sceneName) = 0;
  // Whether the engine has the scene open.
  virtual bool IsSceneLoaded(const std::string& sceneName) const = 0;

  // The record under the name as the reader's own type; null when absent or of another type.
  template <class T>
  std::shared_ptr<T> GetSceneArgumentsAs(const std::string& sceneName) const {
    return std::dynamic_pointer_cast<T>(GetSceneArguments(sceneName));
  }
};

}  // namespace Plumvale2::SceneManagement
