#pragma once

#include <stop_token>
#include <string>

#include "engine/component.h"
#include "engine/task.h"

namespace engine {
class Scene;
}

namespace KorvixGames::CMP {

// The app's first scene: it holds the next scene back until the consent flow has finished, then
// opens it in single mode. Under the legacy consent flag it opens the next scene at once. What it
// shows meanwhile is a plain backdrop with the game's name, under the platform's forms.
class CMPInitialScene final : public engine::Component {
 public:
  static constexpr const char* kSceneName = "CMPInitialScene";

  explicit CMPInitialScene(std::string gameInitialScene) : gameInitialScene(std::move(gameInitialScene)) {}

  // Registers the scene under kSceneName; it opens `gameInitialScene` once consent is settled.
  static void RegisterScene(std::string gameInitialScene);
  static void Build(engine::Scene& scene, const std::string& gameInitialScene);

 protected:
  void Awake() override;
  void Start() override;

 private:
  static engine::Task<void> WaitForConsentFlow(std::string scene, std::stop_token token);

  std::string gameInitialScene;
};

}  // namespace KorvixGames::CMP
