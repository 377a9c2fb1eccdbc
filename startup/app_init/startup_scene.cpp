/*
 * Registers a builder and draws nothing itself; the objects appear when the scene is loaded. The
 * builder makes the splash first and the start-up object after it, so the splash already exists
 * when the initializer's code runs.
 */
#include "startup/app_init/startup_scene.h"

#include <utility>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui_elements.h"
#include "startup/app_init/startup_ui.h"

namespace Plumvale2::StartupScene {

void Register(std::function<void(engine::GameObject& startupObject)> addInitializer) {
  // The closure owns the callback because the builder runs after Register has returned.
  engine::SceneManager::Register(kSceneName, [addInitializer = std::move(addInitializer)](engine::Scene& scene) {
    engine::GameObject* splash = scene.CreateObject("StartupSplash");
    splash->AddComponent<engine::Canvas>();
    engine::ui::Stretched("Background", splash)->AddComponent<engine::Image>()->SetColor(
        engine::Color::FromBytes(46, 92, 52));
    StartupUi::AddText(engine::ui::Element(kSplashTitle, splash, {0, 200}, {1000, 240}), "Plumvale 2", 140);
    StartupUi::AddText(engine::ui::Element(kSplashStatus, splash, {0, -200}, {1000, 120}), "Loading...", 56);
    engine::GameObject* startup = scene.CreateObject(kStartupObject);
    // Calling an empty std::function would throw, so a missing initializer just leaves the bare
    // splash.
    if (addInitializer) addInitializer(*startup);
  });
}

}  // namespace Plumvale2::StartupScene
