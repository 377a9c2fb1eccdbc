#pragma once

namespace engine {
class Scene;
}

namespace app {

// A scene that shows the interface widgets at work, opened first until the game's own start-up
// scene takes over: a title, a button that counts its clicks in a text, an image whose radial
// fill sweeps round, a toggle and a slider, each with a text saying its state.
class DemoScene {
 public:
  static constexpr const char* kName = "WidgetsDemo";

  // Registers the builder under kName with the current runtime's scene manager.
  static void Register();
  static void Build(engine::Scene& scene);
};

}  // namespace app
