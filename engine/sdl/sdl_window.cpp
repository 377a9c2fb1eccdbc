/*
 * Connects SDL to the engine for one runtime. The constructor brings up video, window, renderer
 * and fonts in that order, then installs what the engine calls back through: text metrics,
 * clipboard, Render-phase hook and capture provider; the destructors take them down. Events go
 * from PumpEvents through OnEvent to Input, the EventSystem or the runtime's focus, pause and quit
 * calls, while frames go from the hook through Render to the screen. Both paths share Impl, whose
 * record of held pointers has to match what Input was told.
 */
#include "engine/sdl/sdl_window.h"

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <stdexcept>

#include "engine/clipboard.h"
#include "engine/draw_list.h"
#include "engine/event_system.h"
#include "engine/fingers.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/png_writer.h"
#include "engine/screen_capture.h"
#include "engine/runtime.h"
#include "engine/screen.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_text_measurer.h"

namespace engine::sdl {
namespace {

// Touch ids start at 1, so the mouse cannot clash with a finger.
constexpr int kMousePointer = 0;
// The longest a single PumpEvents call waits while paused; an arriving event ends the wait sooner.
constexpr Uint32 kPausedWaitMs = 100;

KeyCode ToKeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // a device's back button
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: break;
  }
  // SDL's codes for letters run in sequence, so an offset is enough: SDLK_c becomes A + 2. This
  // and the two ranges below need KeyCode to keep its letters, digits and function keys in
  // sequence as well.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  return KeyCode::None;
}

}  // namespace

// Filled in step by step by the SdlWindow constructor. A member still null or false marks a step
// that was not reached, which lets the destructor undo a half-built window when the constructor
// throws.
struct SdlWindow::Impl {
  Runtime& runtime;
  Options options;
  bool videoStarted = false;
  bool clipboardInstalled = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::shared_ptr<SdlFonts> fonts;
  std::shared_ptr<SdlTextMeasurer> measurer;
  std::unique_ptr<SdlRenderer> renderer;
  Runtime::HookId renderHook = 0;
  float previousDpi = 0;
  bool open = true;
  // Set only when minimising did the pausing, so that restoring the window does not resume a
  // runtime that was already paused for another reason.
  bool pausedByMinimise = false;
  bool mousePressed = false;
  Vector2 mousePosition;
  std::map<SDL_FingerID, std::pair<int, Vector2>> touches;  // SDL's finger -> (pointer id, last position)
  RgbaImage lastFrame;

  Impl(Runtime& r, Options o) : runtime(r), options(std::move(o)) {}

  ~Impl() {
    // The clipboard goes back to the process's own text while the video system is still up.
    if (clipboardInstalled) Clipboard::SetBackend({});
    // The hook id is only meaningful to the runtime that gave it, and that runtime is called only
    // while it is still the current one.
    if (renderHook != 0 && Runtime::Current() == &runtime) runtime.RemovePhaseHook(renderHook);
    // A measurer that someone else installed later is left in place.
    if (measurer && &TextMeasurer::Current() == measurer.get()) TextMeasurer::Set(nullptr);
    if (renderer) Fingers::SetScreenDpi(previousDpi);
    // Its textures belong to the SDL renderer, so they have to be destroyed while that exists; the
    // SDL renderer in turn goes before its window, and video goes last.
    renderer.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    measurer.reset();
    fonts.reset();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // With a 450 x 800 window and a 900 x 1600 output, the point (100, 700) becomes x = 100 * 2 =
  // 200 and y = 1600 - 700 * 2 = 200. A window dimension of zero gives scale 1 instead of a
  // division by zero.
  Vector2 ToScreen(float x, float y) const {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const Vector2 out = renderer->OutputSize();
    const float sx = ww > 0 ? out.x / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? out.y / static_cast<float>(wh) : 1;
    return {x * sx, out.y - y * sy};
  }

  // SDL reports touches as fractions of the window, so the window size is not needed: (0.5, 0.25)
  // on a 450 x 800 output is (225, 600).
  Vector2 TouchToScreen(float nx, float ny) const {
    const Vector2 out = renderer->OutputSize();
    return {nx * out.x, (1 - ny) * out.y};
  }

  // An output with no area is ignored, which leaves Screen at its last usable size, and an
  // unchanged size does not reach SetSize.
  void SyncScreenSize() {
    const Vector2 out = renderer->OutputSize();
    const int w = static_cast<int>(out.x);
    const int h = static_cast<int>(out.y);
    if (w > 0 && h > 0 && (w != Screen::Width() || h != Screen::Height())) Screen::SetSize(w, h);
  }

  // The frame just drawn: the kept copy, else the same draw list again into the back buffer,
  // read before anything presents it (what is on screen cannot be read back on every renderer).
  RgbaImage CaptureNow() {
    if (options.keepLastFrame && !lastFrame.Empty()) return lastFrame;
    renderer->Draw(DrawList::Build());
    return renderer->ReadPixels();
  }

  // The size is synced before the draw list is built, so the list is made for the output it is
  // drawn to. The read-back has to come before the present, since SDL leaves the back buffer
  // undefined afterwards.
  void Render() {
    SyncScreenSize();
    renderer->Draw(DrawList::Build());
    if (options.keepLastFrame) lastFrame = renderer->ReadPixels();
    SDL_RenderPresent(sdlRenderer);
  }

  // A pointer still held when the window loses focus would never see its release.
  void ReleaseHeldPointers() {
    // No release event supplies a position here, so the last known one is used.
    if (mousePressed) Input::InjectPointerUp(kMousePointer, mousePosition);
    mousePressed = false;
    for (const auto& [finger, pointer] : touches) Input::InjectPointerUp(pointer.first, pointer.second);
    touches.clear();
  }

  // Gives the lowest id from 1 up that no current touch holds: with 1 and 3 down, the next touch
  // gets 2.
  int FreeTouchId() const {
    std::set<int> used;
    for (const auto& [finger, pointer] : touches) used.insert(pointer.first);
    int id = 1;
    while (used.count(id) != 0) ++id;
    return id;
  }

  // The early return makes this run once, even when both a window close event and SDL_QUIT arrive.
  // Pointers are released before focus goes, in the same order as for an ordinary focus loss.
  void Close() {
    if (!open) return;
    open = false;
    ReleaseHeldPointers();
    runtime.SetFocus(false);
    runtime.Quit();
  }

  void OnWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: runtime.SetFocus(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        ReleaseHeldPointers();
        runtime.SetFocus(false);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!runtime.IsPaused()) {
          pausedByMinimise = true;
          runtime.SetPaused(true);
        }
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        // Whichever of these events arrives first resumes the runtime and clears the flag, so the
        // others that may follow do nothing.
        if (pausedByMinimise) {
          pausedByMinimise = false;
          runtime.SetPaused(false);
        }
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: SyncScreenSize(); break;
      case SDL_WINDOWEVENT_CLOSE: Close(); break;
      default: break;
    }
  }

  // Editing keys for the selected text field. A held Backspace goes on deleting; Return counts
  // once per press.
  static void ForwardEditKey(const SDL_KeyboardEvent& key) {
    // The starting value serves both Return and keypad Enter; only Backspace replaces it.
    EditKey edit = EditKey::Return;
    switch (key.keysym.sym) {
      case SDLK_BACKSPACE: edit = EditKey::Backspace; break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        if (key.repeat != 0) return;
        break;
      default: return;
    }
    if (EventSystem* events = EventSystem::Current()) events->InjectEditKey(edit);
  }

  void OnEvent(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: Close(); break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == SDL_GetWindowID(window)) OnWindowEvent(e.window);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mousePosition = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Input::InjectPointerMove(kMousePointer, mousePosition);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mousePosition = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Drops a release whose press has already been ended by ReleaseHeldPointers, and a second
        // press without a release, so Input sees downs and ups alternate.
        if (down == mousePressed) break;
        mousePressed = down;
        if (down)
          Input::InjectPointerDown(kMousePointer, mousePosition);
        else
          Input::InjectPointerUp(kMousePointer, mousePosition);
        break;
      }
      case SDL_FINGERDOWN: {
        if (touches.count(e.tfinger.fingerId) != 0) break;
        const Vector2 at = TouchToScreen(e.tfinger.x, e.tfinger.y);
        const int id = FreeTouchId();
        touches[e.tfinger.fingerId] = {id, at};
        Input::InjectPointerDown(id, at);
        break;
      }
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        auto it = touches.find(e.tfinger.fingerId);
        // A finger without an entry was already released on focus loss, or was never seen going
        // down, so Input has no pointer to move or lift.
        if (it == touches.end()) break;
        const Vector2 at = TouchToScreen(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERMOTION) {
          // Remembered so that ReleaseHeldPointers can lift the finger where it last was.
          it->second.second = at;
          Input::InjectPointerMove(it->second.first, at);
        } else {
          Input::InjectPointerUp(it->second.first, at);
          touches.erase(it);
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (EventSystem* events = EventSystem::Current()) events->InjectText(e.text.text);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.type == SDL_KEYDOWN) ForwardEditKey(e.key);
        // Repeats stop here, after ForwardEditKey has seen them: a held Backspace keeps editing
        // text while Input gets a single press.
        if (e.key.repeat != 0) break;
        const KeyCode key = ToKeyCode(e.key.keysym.sym);
        if (key == KeyCode::None) break;
        if (e.type == SDL_KEYDOWN)
          Input::InjectKeyDown(key);
        else
          Input::InjectKeyUp(key);
        break;
      }
      default: break;
    }
  }
};

SdlWindow::SdlWindow(Runtime& runtime, Options options) : impl_(std::make_unique<Impl>(runtime, std::move(options))) {
  Impl& m = *impl_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
  // Set as soon as the start succeeds, so that the destructor's quit balances exactly this call.
  m.videoStarted = true;
  m.window = SDL_CreateWindow(m.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              m.options.width, m.options.height,
                              SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (m.window == nullptr) throw std::runtime_error(std::string("SDL window failed: ") + SDL_GetError());
  m.sdlRenderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Where no accelerated renderer with vsync can be made, drawing in software still gives a
  // working window.
  if (m.sdlRenderer == nullptr) m.sdlRenderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (m.sdlRenderer == nullptr) throw std::runtime_error(std::string("SDL renderer failed: ") + SDL_GetError());
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(m.sdlRenderer, &info) == 0)
    Log::Info(std::string("Video: ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name);

  m.fonts = std::make_shared<SdlFonts>();
  m.measurer = std::make_shared<SdlTextMeasurer>(m.fonts);
  m.renderer = std::make_unique<SdlRenderer>(m.sdlRenderer, m.fonts);
  TextMeasurer::Set(m.measurer);
  m.clipboardInstalled = true;
  Clipboard::SetBackend({[](const std::string& text) {
                           if (SDL_SetClipboardText(text.c_str()) != 0)
                             Log::Error(std::string("Clipboard: SDL refused the text: ") + SDL_GetError());
                         },
                         [] {
                           char* text = SDL_GetClipboardText();
                           std::string out = text ? text : "";
                           // SDL allocated the text, so it is copied first and then released with
                           // SDL's own function.
                           SDL_free(text);
                           return out;
                         }});

  m.previousDpi = Fingers::ScreenDpi();
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(m.window);
  if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
    // The display's density is per window point; the fingers measure in output pixels.
    int ww = 0;
    SDL_GetWindowSize(m.window, &ww, nullptr);
    const float scale = ww > 0 ? m.renderer->OutputSize().x / static_cast<float>(ww) : 1;
    // On a display of 96 dpi, a 450-point window with a 900-pixel output gives 96 * 2 = 192. When
    // the density is unknown, the previous setting stays.
    Fingers::SetScreenDpi(dpi * scale);
  }
  // Text input stays on for the window's life: this desktop window has no on-screen keyboard
  // to hide, and typed text only ever reaches the selected object (a focused InputField).
  SDL_StartTextInput();
  m.SyncScreenSize();
  // The hook and the provider below capture this, so both have to be gone before the window is:
  // ~Impl removes the hook, ~SdlWindow the provider.
  m.renderHook = runtime.AddPhaseHook(Runtime::Phase::Render, [this] { impl_->Render(); });
  ScreenCapture::SetProvider([this] {
    RgbaImage frame = impl_->CaptureNow();
    return CapturedFrame{frame.width, frame.height, std::move(frame.pixels)};
  });
}

// Runs before impl_ is destroyed, so no capture can reach a dead Impl. It clears the provider
// outright and does not bring back an earlier one.
SdlWindow::~SdlWindow() { ScreenCapture::SetProvider({}); }

bool SdlWindow::PumpEvents() {
  // Passing null leaves the event that ended the wait in the queue, for the loop below to handle.
  if (impl_->runtime.IsPaused()) SDL_WaitEventTimeout(nullptr, static_cast<int>(kPausedWaitMs));
  SDL_Event event;
  while (SDL_PollEvent(&event)) impl_->OnEvent(event);
  return impl_->open;
}

bool SdlWindow::IsOpen() const { return impl_->open; }

const RgbaImage& SdlWindow::LastFrame() const { return impl_->lastFrame; }

bool SdlWindow::SaveLastFrame(const std::filesystem::path& file) const {
  const RgbaImage& frame = impl_->lastFrame;
  if (frame.Empty()) {
    Log::Error("No frame to save to " + file.string() + " (none drawn yet, or frames are not kept)");
    return false;
  }
  return PngWriter::Write(file, frame.pixels, frame.width, frame.height);
}

SdlRenderer& SdlWindow::Renderer() { return *impl_->renderer; }

std::uint32_t SdlWindow::WindowId() const { return SDL_GetWindowID(impl_->window); }

Vector2 SdlWindow::WindowToScreen(float x, float y) const { return impl_->ToScreen(x, y); }

}  // namespace engine::sdl
