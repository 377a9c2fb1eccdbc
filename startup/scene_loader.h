#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "startup/i_scene_loader.h"

namespace Plumvale2::SceneManagement {

// ISceneLoader over the engine's scene manager. Created once by start-up; main thread only.
// The scenes that the engine opened by itself (consent, start-up) are not in its list.
class SceneLoader final : public ISceneLoader {
 public:
  SceneLoader() = default;

  std::string GetCurrentScene() const override;
  void SetArgumentsForScene(const std::string& sceneName, std::shared_ptr<SceneArguments> args) override;
  void LoadScene(const std::string& sceneName, engine::LoadMode mode,
                 std::shared_ptr<SceneArguments> args = nullptr) override;
  void UnloadScene(const std::string& sceneName) override;
  std::shared_ptr<SceneArguments> GetSceneArguments(const std::string& sceneName) const override;
  void UnloadSceneArguments(const std::string& sceneName) override;
  bool IsSceneLoaded(const std::string& sceneName) const override;

  // Opening order; a name may occur more than once.
  const std::vector<std::string>& LoadedScenes() const { return loadedScenes; }

 private:
  std::vector<std::string> loadedScenes;
  std::map<std::string, std::shared_ptr<SceneArguments>, std::less<>> sceneArguments;
};

}  // namespace Plumvale2::SceneManagement
