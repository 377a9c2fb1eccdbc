#pragma once

// For picture tests only (header only, so it stays out of the library): draws the harness's
// runtime in an offscreen SDL window and writes frames as PNG under PLUM_PICTURE_DIR, for people
// to look at. Needs engine_sdl.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/screen.h"
#include "engine/sdl/rgba_image.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"
#include "engine/vector.h"

namespace platform {

class OverlayPicture {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  // Before the first window of the process: no display needed, and the same pixels everywhere.
  static void UseOffscreenDriver() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }

  explicit OverlayPicture(engine::TestHarness& harness)
      : harness_(harness), window_(std::make_unique<engine::sdl::SdlWindow>(harness.GetRuntime(), Options())) {}
  // The other tests of the process expect the portrait reference screen.
  ~OverlayPicture() {
    window_.reset();
    engine::Screen::SetSize(1080, 1920);
  }
  OverlayPicture(const OverlayPicture&) = delete;
  OverlayPicture& operator=(const OverlayPicture&) = delete;

  // Draws one more frame and writes it to <picture folder>/<name>.png; the path, empty on failure.
  std::filesystem::path Save(const std::string& name) {
    harness_.Step();
    const std::filesystem::path folder = PLUM_PICTURE_DIR;
    std::filesystem::create_directories(folder);
    const auto file = folder / (name + ".png");
    return window_->SaveLastFrame(file) ? file : std::filesystem::path();
  }

  const engine::sdl::RgbaImage& Frame() const { return window_->LastFrame(); }

  // Pixels of a screen rectangle (pixels, origin bottom-left) whose colour is not the window's
  // backdrop: how much of an element was drawn.
  int DrawnPixels(engine::Rect screen) const {
    const auto& frame = Frame();
    const auto back = engine::sdl::SdlRenderer::kBackground;
    const auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    int drawn = 0;
    for (int y = static_cast<int>(screen.y); y < static_cast<int>(screen.YMax()) && y < frame.height; ++y) {
      for (int x = static_cast<int>(screen.x); x < static_cast<int>(screen.XMax()) && x < frame.width; ++x) {
        const auto p = frame.At(x, frame.height - 1 - y);
        const int d = std::abs(p[0] - byte(back.r)) + std::abs(p[1] - byte(back.g)) + std::abs(p[2] - byte(back.b));
        if (d > 9) ++drawn;
      }
    }
    return drawn;
  }

 private:
  static engine::sdl::SdlWindow::Options Options() {
    engine::sdl::SdlWindow::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.keepLastFrame = true;
    return options;
  }

  engine::TestHarness& harness_;
  std::unique_ptr<engine::sdl::SdlWindow> window_;
};

}  // namespace platform
