#include "startup/game_scene/game_scene_builder.h"

#include "engine/scene.h"
#include "engine/scene_manager.h"

namespace Plumvale2::GameSceneBuilder {

void Register() {
  engine::SceneManager::Register(kSceneName, [](engine::Scene& scene) { scene.CreateObject("GameRoot"); });
}

}  // namespace Plumvale2::GameSceneBuilder
