#pragma once

// Test double (header only, so it stays out of the library).

#include <memory>
#include <string>
#include <vector>

#include "engine/scene_manager.h"
#include "startup/i_scene_loader.h"

namespace plumtest {

// A scene loader that only notes the loads asked of it ("<scene> additive" or "<scene> single"),
// for scenes that are not built yet.
class RecordingSceneLoader final : public Plumvale2::SceneManagement::ISceneLoader {
 public:
  std::string GetCurrentScene() const override { return requests.empty() ? "" : requests.back(); }
  void SetArgumentsForScene(const std::string&, std::shared_ptr<Plumvale2::SceneManagement::SceneArguments>) override {}
  void LoadScene(const std::string& sceneName, engine::LoadMode mode,
                 std::shared_ptr<Plumvale2::SceneManagement::SceneArguments> = nullptr) override {
    requests.push_back(sceneName + (mode == engine::LoadMode::Additive ? " additive" : " single"));
  }
  void UnloadScene(const std::string& sceneName) override { requests.push_back(sceneName + " unload"); }
  std::shared_ptr<Plumvale2::SceneManagement::SceneArguments> GetSceneArguments(const std::string&) const override {
    return nullptr;
  }
  void UnloadSceneArguments(const std::string&) override {}
  bool IsSceneLoaded(const std::string&) const override { return false; }

  std::vector<std::string> requests;
};

}  // namespace plumtest
