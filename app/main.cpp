// The game's entry point: picks the backend (SDL window or headless) and starts the first scene.
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/presentation_wiring.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "foundation/threading_utility.h"
#include "storage/database_tools.h"
#ifdef PLUM_HAS_SDL
#include "engine/sdl/sdl_window.h"
#endif

namespace {

constexpr const char* kFirstScene = "TitleScene";
constexpr double kHeadlessFrameTime = 1.0 / 60.0;

struct Options {
  bool headless = false;
  long frames = -1;  // -1: until the window closes
};

void PrintUsage() {
  std::cerr << "usage: plumvale2 [--headless] [--frames N]\n"
               "  --headless   run without a window (needs --frames)\n"
               "  --frames N   stop after N frames\n";
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      options.frames = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || options.frames < 0) return false;
    } else {
      return false;
    }
  }
  return !(options.headless && options.frames < 0);
}

void RegisterScenes() {
  // Placeholder first scene until the start-up flow exists.
  engine::SceneManager::Register(kFirstScene, [](engine::Scene& scene) { scene.CreateObject("Title"); });
}

// Quit handlers have queued their saves by now; the database workers drain them before exit.
void FinishQuit(engine::Runtime& runtime) {
  runtime.Quit();
  KorvixGames::ThreadingUtility::RequestQuit();
  KorvixGames::Database::DatabaseTools::ShutdownAll();
}

int RunHeadless(engine::Runtime& runtime, long frames) {
  for (long i = 0; i < frames && !runtime.IsQuitRequested(); ++i) runtime.RunFrame(kHeadlessFrameTime);
  FinishQuit(runtime);
  return EXIT_SUCCESS;
}

#ifdef PLUM_HAS_SDL
int RunWindowed(engine::Runtime& runtime, long frames) {
  engine::sdl::SdlWindow window("Plumvale 2", 450, 800,
                                {.onFocus = [&runtime](bool focus) { runtime.SetFocus(focus); },
                                 .onBack = {}});
  auto last = std::chrono::steady_clock::now();
  for (long i = 0; frames < 0 || i < frames; ++i) {
    if (!window.PumpEvents()) break;
    const auto now = std::chrono::steady_clock::now();
    runtime.RunFrame(std::chrono::duration<double>(now - last).count());
    last = now;
    if (runtime.IsQuitRequested()) break;
    window.Present();
  }
  FinishQuit(runtime);
  return EXIT_SUCCESS;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    PrintUsage();
    return 2;
  }
  try {
    engine::Log::SetFile(engine::Application::PersistentDataPath() / "plumvale2.log");
    engine::Runtime runtime;
    engine::InstallPresentationWiring();
    engine::Application::SetQuitHandler([&runtime] { runtime.Quit(); });
    RegisterScenes();
    engine::SceneManager::LoadScene(kFirstScene, engine::LoadMode::Single);
    if (options.headless) return RunHeadless(runtime, options.frames);
#ifdef PLUM_HAS_SDL
    return RunWindowed(runtime, options.frames);
#else
    engine::Log::Error("This build has no window; run with --headless --frames N");
    return EXIT_FAILURE;
#endif
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("plumvale2: ") + e.what());
    return EXIT_FAILURE;
  }
}
