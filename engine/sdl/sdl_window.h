#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdl/rgba_image.h"
#include "engine/vector.h"

namespace engine {
class Runtime;
}

namespace engine::sdl {

class SdlRenderer;

// The game's window for one runtime: it draws the interface every frame and feeds the runtime
// what happens to the window.
//
// - Drawing: a Render-phase hook builds the DrawList, draws it and presents; the screen size
//   (Screen::SetSize) is the renderer's output in pixels, kept up to date on every resize. The
//   font metrics are installed as the TextMeasurer while the window lives.
// - Input (PumpEvents): the mouse is pointer 0 (left button), touches are pointers 1, 2, ... in
//   the order they go down (an id is reused once its touch is up); mouse events SDL makes up from
//   touches are dropped, so a touch is never seen twice. Window points become screen pixels with
//   the origin at the bottom-left. Keys go to Input as KeyCode (Escape is the back key). Text
//   input is on while the window lives: typed text (SDL_TEXTINPUT) and Backspace and Return go
//   to the EventSystem (InjectText, InjectEditKey), which hands them to the selected object.
// - Application state: window focus is application focus; minimising pauses the runtime and
//   restoring resumes it; closing gives focus loss, then Runtime::Quit.
//
// Owns SDL's video subsystem (and with it events) and one reference on SDL_ttf for its lifetime.
// With SDL_VIDEODRIVER=offscreen it needs no display.
class SdlWindow {
 public:
  struct Options {
    std::string title = "Plumvale 2";
    int width = 450;
    int height = 800;
    // Reads every drawn frame back before it is shown, for LastFrame (screenshots, tests).
    bool keepLastFrame = false;
  };

  // Throws std::runtime_error when SDL, the window, the renderer or the font cannot be had.
  SdlWindow(Runtime& runtime, Options options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Handles the pending events; false once the window was closed. While the runtime is paused
  // it first waits a little for an event, so a minimised game does not spin.
  bool PumpEvents();
  bool IsOpen() const;

  // The last frame drawn, when Options::keepLastFrame; empty before the first.
  const RgbaImage& LastFrame() const;
  // Writes LastFrame as PNG; false, with the reason logged, when there is none or writing fails.
  bool SaveLastFrame(const std::filesystem::path& file) const;

  SdlRenderer& Renderer();
  // SDL's id of the window, for events addressed to it.
  std::uint32_t WindowId() const;
  // A window point (SDL's points, y down) in screen pixels (y up).
  Vector2 WindowToScreen(float x, float y) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
