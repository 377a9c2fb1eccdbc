#pragma once

namespace Plumvale2::GameSceneBuilder {

inline constexpr const char* kSceneName = "GameScene";

// Registers the "GameScene" builder with engine::SceneManager.
void Register();

}  // namespace Plumvale2::GameSceneBuilder
