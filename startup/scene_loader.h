#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::SceneManagement {

// ISceneLoader over the engine's scene manager. Created once by start-up; main thread only.
// The scenes that the engine opened by itself (consent, start-up) are not in its list.
// An additive load of a scene that is open, or whose load is under way, is ignored with a
// warning, so a second tap on an opener never stacks a second popup; a scene still loading
// starts with the record of the latest request.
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
  // Open in the engine, or a load asked for and not yet carried out; a scene whose unload is
  // under way counts as closed.
  bool IsOpenOrLoading(const std::string& sceneName) const;
  // The latest request under the name is a load not yet carried out.
  bool IsLoading(const std::string& sceneName) const;

  std::vector<std::string> loadedScenes;
  std::map<std::string, std::shared_ptr<SceneArguments>, std::less<>> sceneArguments;
  struct Request {
    bool load = false;
    std::shared_ptr<engine::AsyncOperation> operation;
  };
  // The latest load or unload asked for under each name.
  std::map<std::string, Request, std::less<>> lastRequests;
  std::shared_ptr<engine::AsyncOperation> lastSingleLoad;
};

}  // namespace Plumvale2::SceneManagement
