#include "startup/scene_loader.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"

namespace Plumvale2::SceneManagement {

std::string SceneLoader::GetCurrentScene() const {
  // Empty before the first load: a caller closing "the current scene" then closes nothing.
  return loadedScenes.empty() ? std::string() : loadedScenes.back();
}

void SceneLoader::SetArgumentsForScene(const std::string& sceneName, std::shared_ptr<SceneArguments> args) {
  if (!args) {
    sceneArguments.erase(sceneName);
    return;
  }
  sceneArguments[sceneName] = std::move(args);
}

void SceneLoader::LoadScene(const std::string& sceneName, engine::LoadMode mode, std::shared_ptr<SceneArguments> args) {
  if (mode == engine::LoadMode::Additive && IsOpenOrLoading(sceneName)) {
    engine::Log::Warning("SceneLoader: '" + sceneName + "' is open or loading already; this additive load is ignored");
    // A scene still loading has read nothing yet: it starts with the latest opener's record.
    // An open one keeps the record it read.
    if (args && IsLoading(sceneName)) SetArgumentsForScene(sceneName, std::move(args));
    return;
  }
  if (mode == engine::LoadMode::Single) {
    sceneArguments.clear();
    loadedScenes.clear();
    lastRequests.clear();
  }
  if (args) SetArgumentsForScene(sceneName, std::move(args));
  loadedScenes.push_back(sceneName);
  // The name stays listed even when the engine does not know it; the engine reports that.
  auto operation = engine::SceneManager::LoadScene(sceneName, mode);
  if (mode == engine::LoadMode::Single) lastSingleLoad = operation;
  lastRequests[sceneName] = {true, std::move(operation)};
}

void SceneLoader::UnloadScene(const std::string& sceneName) {
  // "" is what GetCurrentScene gives with nothing open; asking the engine would only log an error.
  if (sceneName.empty()) return;
  if (auto it = std::find(loadedScenes.begin(), loadedScenes.end(), sceneName); it != loadedScenes.end())
    loadedScenes.erase(it);
  sceneArguments.erase(sceneName);
  lastRequests[sceneName] = {false, engine::SceneManager::UnloadScene(sceneName)};
}

std::shared_ptr<SceneArguments> SceneLoader::GetSceneArguments(const std::string& sceneName) const {
  auto it = sceneArguments.find(sceneName);
  return it == sceneArguments.end() ? nullptr : it->second;
}

void SceneLoader::UnloadSceneArguments(const std::string& sceneName) { sceneArguments.erase(sceneName); }

bool SceneLoader::IsLoading(const std::string& sceneName) const {
  auto it = lastRequests.find(sceneName);
  return it != lastRequests.end() && it->second.load && !it->second.operation->IsDone();
}

bool SceneLoader::IsOpenOrLoading(const std::string& sceneName) const {
  // Requests run in the order asked, so the latest one not yet carried out decides.
  if (auto it = lastRequests.find(sceneName); it != lastRequests.end() && !it->second.operation->IsDone())
    return it->second.load;
  // A single load still to come closes every scene open now.
  if (lastSingleLoad && !lastSingleLoad->IsDone()) return false;
  return engine::SceneManager::IsLoaded(sceneName);
}

bool SceneLoader::IsSceneLoaded(const std::string& sceneName) const { return engine::SceneManager::IsLoaded(sceneName); }

}  // namespace Plumvale2::SceneManagement
