#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine::sdl {

// The portrait game window. Owns SDL's video and font subsystems for its lifetime.
class SdlWindow {
 public:
  struct Callbacks {
    std::function<void(bool)> onFocus;
    std::function<void()> onBack;  // Escape
  };

  SdlWindow(const std::string& title, int width, int height, Callbacks callbacks);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Handles pending window events; false once the window was asked to close.
  bool PumpEvents();
  // Clears to the background colour and draws the title centred near the top.
  void Present();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
