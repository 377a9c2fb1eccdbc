#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace Plumvale2::StartupScene {

inline constexpr const char* kSceneName = "StartupScene";
inline constexpr const char* kSplashTitle = "SplashTitle";
inline constexpr const char* kSplashStatus = "SplashStatus";
inline constexpr const char* kStartupObject = "AppInitializer";

// The scene the consent module's first scene opens: a splash, and the object "AppInitializer"
// that `addInitializer` equips with the start-up component.
void Register(std::function<void(engine::GameObject& startupObject)> addInitializer);

}  // namespace Plumvale2::StartupScene
