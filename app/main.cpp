// The game's entry point: picks the backend (SDL window or headless) and starts the first scene.
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/app_start.h"
#include "app/screen_opener.h"
#include "app/input_script.h"
#include "engine/application.h"
#include "engine/audio_backend.h"
#include "engine/instance_lock.h"
#include "engine/log.h"
#include "engine/presentation_wiring.h"
#include "engine/runtime.h"
#include "platform/consent/local_consent_platform.h"
#include "startup/app_init/app_initializer.h"
#ifdef PLUM_HAS_SDL
#include "engine/sdl/sdl_audio_backend.h"
#include "engine/sdl/sdl_window.h"
#endif

namespace {

constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// The window draws at most 60 frames a second.
constexpr auto kWindowFrameTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
    std::chrono::duration<double>(1.0 / 60.0));
// Held for the whole run: two games on one data folder would overwrite each other's saves.
constexpr const char* kInstanceLockFile = "plumvale2.lock";
constexpr int kExitAlreadyRunning = 2;

struct Options {
  bool headless = false;
  long frames = -1;  // -1: until the window closes
  std::filesystem::path screenshot;
  std::filesystem::path input;
  std::string open;  // a screen to open once the game has started
};

void PrintUsage() {
  std::cerr << "usage: plumvale2 [--headless] [--frames N] [--screenshot FILE] [--input FILE]\n"
               "  --headless         run without a window (needs --frames)\n"
               "  --frames N         stop after N frames\n"
               "  --screenshot FILE  write the last frame drawn as PNG (with the window; offscreen\n"
               "                     when there is no display)\n"
               "  --input FILE       play the pointer and key events of a JSON file, by frame\n"
               "  --open NAME        once the game has started (without the intro), open a screen:\n"
               "                     ";
  for (const std::string& name : app::ScreenOpener::Names()) std::cerr << name << ' ';
  std::cerr << '\n';
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--screenshot" && i + 1 < argc && argv[i + 1][0] != '\0') {
      options.screenshot = argv[++i];
    } else if (arg == "--input" && i + 1 < argc && argv[i + 1][0] != '\0') {
      options.input = argv[++i];
    } else if (arg == "--open" && i + 1 < argc) {
      std::string why;
      if (!app::ScreenOpener::Parse(argv[i + 1], &why)) {
        std::cerr << "plumvale2: --open " << argv[i + 1] << ": " << why << "\n";
        return false;
      }
      options.open = argv[++i];
    } else if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      options.frames = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || options.frames < 0) return false;
    } else {
      return false;
    }
  }
  if (options.headless && options.frames < 0) return false;
  return !(options.headless && !options.screenshot.empty());  // a screenshot needs the renderer
}

// False, having said so, when another instance holds the data folder. A lock that cannot be
// taken at all (a read-only folder) is only a warning: the game then reports its failed saves.
bool LockDataFolder(std::optional<engine::InstanceLock>& lock) {
  const std::filesystem::path folder = engine::Application::PersistentDataPath();
  try {
    lock = engine::InstanceLock::TryAcquire(folder / kInstanceLockFile);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("plumvale2: running without the data folder's lock: ") + e.what());
    return true;
  }
  if (lock) return true;
  engine::Log::Error("plumvale2: another instance of the game is using the data folder " + folder.string() +
                     "; close it first");
  return false;
}

// Outside services that answer on threads of their own; stopped before the runtime goes.
struct OutsideServices {
  std::shared_ptr<platform::LocalConsentPlatform> consent = std::make_shared<platform::LocalConsentPlatform>();
};

// Start-up ends the run: the quit handlers queue their saves, then the database workers drain them.
void FinishQuit(engine::Runtime& runtime, OutsideServices& services) {
  Plumvale2::AppInitializer::FinishQuit([&] {
    runtime.Quit();
    services.consent->Shutdown();
  });
}

// Non-zero once start-up has failed, or the screen --open named could not be opened.
int ExitStatus(bool ok) {
  if (Plumvale2::AppInitializer::ExitCode() != 0) return EXIT_FAILURE;
  if (app::ScreenOpener::ExitCode() != 0) return app::ScreenOpener::ExitCode();
  return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}

int RunHeadless(engine::Runtime& runtime, OutsideServices& services, long frames, app::InputScript& input) {
  for (long i = 0; i < frames && !runtime.IsQuitRequested(); ++i) {
    input.Apply(i);
    runtime.RunFrame(kHeadlessFrameTime);
  }
  FinishQuit(runtime, services);
  return ExitStatus(true);
}

#ifdef PLUM_HAS_SDL
// A screenshot must work where there is no display (CI, a remote shell): then SDL renders into
// memory. Must run before SDL starts; a driver chosen by the user is left alone.
void UseOffscreenVideoWithoutDisplay() {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
  {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a machine without a display has no one listening either
    // The software renderer draws the same pixels everywhere and keeps GL drivers out of the process.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  }
}

int RunWindowed(engine::Runtime& runtime, OutsideServices& services, const Options& options, app::InputScript& input) {
  if (!options.screenshot.empty()) UseOffscreenVideoWithoutDisplay();
  engine::sdl::SdlWindow window(runtime, {.title = "Plumvale 2",
                                          .width = 450,
                                          .height = 800,
                                          .keepLastFrame = !options.screenshot.empty()});
  engine::AudioBackend::Set(engine::sdl::SdlAudioBackend::Open());
  auto last = std::chrono::steady_clock::now();
  for (long i = 0; options.frames < 0 || i < options.frames; ++i) {
    if (!window.PumpEvents()) break;
    input.Apply(i);
    const auto now = std::chrono::steady_clock::now();
    runtime.RunFrame(std::chrono::duration<double>(now - last).count());  // draws and presents
    last = now;
    if (runtime.IsQuitRequested()) break;
    // No vsync: without a cap the loop would spin a core drawing frames nobody sees.
    std::this_thread::sleep_until(now + kWindowFrameTime);
  }
  const bool saved = options.screenshot.empty() || window.SaveLastFrame(options.screenshot);
  FinishQuit(runtime, services);
  // The mixer must close while SDL is still up, before the window goes.
  engine::AudioBackend::Set(nullptr);
  return ExitStatus(saved);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    PrintUsage();
    return 2;
  }
  app::InputScript input;
  if (!options.input.empty()) {
    try {
      input = app::InputScript::Load(options.input);
    } catch (const std::exception& e) {
      std::cerr << "plumvale2: --input " << e.what() << "\n";
      return 2;
    }
  }
  try {
    // Before anything is written to the data folder, the log included, and before any database opens.
    std::optional<engine::InstanceLock> instanceLock;
    if (!LockDataFolder(instanceLock)) return kExitAlreadyRunning;
    engine::Log::SetFile(engine::Application::PersistentDataPath() / "plumvale2.log");
    engine::Runtime runtime;
    engine::InstallPresentationWiring();
    engine::Application::SetQuitHandler([&runtime] { runtime.Quit(); });
    OutsideServices services;
    if (!options.open.empty()) app::ScreenOpener::Install(options.open);
    app::AppStart::Options startOptions;
    startOptions.startup.quitOnFailure = options.headless;  // nobody is there to press Quit
    app::AppStart::Start(services.consent, startOptions);
    if (options.headless) return RunHeadless(runtime, services, options.frames, input);
#ifdef PLUM_HAS_SDL
    return RunWindowed(runtime, services, options, input);
#else
    engine::Log::Error("This build has no window; run with --headless --frames N");
    return EXIT_FAILURE;
#endif
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("plumvale2: ") + e.what());
    return EXIT_FAILURE;
  }
}
