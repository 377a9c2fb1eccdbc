/*
 * Registers the scene name "BreakingNews" with the engine's scene manager; the callback adds no
 * objects.
 */
#include "features/breaking_news/breaking_news_scene.h"

#include "engine/scene_manager.h"

namespace BreakingNews::BreakingNewsScene {

void Register() {
  engine::SceneManager::Register("BreakingNews", [](engine::Scene&) {});
}

}  // namespace BreakingNews::BreakingNewsScene
