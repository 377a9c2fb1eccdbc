#pragma once

// What the overseer and gacha picture tests share (header only): an offscreen SDL window over a
// test world's runtime that writes the frame as PNG in the test's working folder, and pixel
// checks at canvas coordinates of the 1080-unit-wide portrait canvas.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"

namespace plumtest {

class PictureCheck {
 public:
  static constexpr PictureSize kSize{450, 800};
  static constexpr int kWidth = kSize.width;
  static constexpr int kHeight = kSize.height;
  static constexpr float kScale = kSize.Scale();
  using Pixel = plumtest::Pixel;

  // Call before any window exists.
  static void UseOffscreenDriver() { engine::sdl::UseOffscreenSoftwareVideo(); }

  explicit PictureCheck(engine::TestHarness& harness)
      : harness(harness), window(harness.GetRuntime(), kSize.WindowOptions()) {}

  // Draws a frame, writes it as `file` and checks the PNG reads back at the window's size.
  const engine::sdl::RgbaImage& Picture(const std::string& file) {
    harness.Step();
    SavePicture(window, std::filesystem::current_path() / file, kSize);
    return window.LastFrame();
  }

  // The pixel at canvas coordinates (origin at the screen's centre, y up).
  static Pixel At(const engine::sdl::RgbaImage& frame, float canvasX, float canvasY) {
    return kSize.At(frame, canvasX, canvasY);
  }
  static bool Near(Pixel actual, Pixel expected, int tolerance = 14) {
    return plumtest::Near(actual, expected, tolerance);
  }
  // Pixels differing from `background` by more than 60 in a band of rows around canvasY: the ink
  // of a text line.
  static int InkIn(const engine::sdl::RgbaImage& frame, float canvasY, Pixel background, float halfWidth = 480) {
    return CountIf(frame, kSize.Band(canvasY, 8, -halfWidth, halfWidth), [&](Pixel p) {
      return std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]) > 60;
    });
  }

 private:
  engine::TestHarness& harness;
  engine::sdl::SdlWindow window;
};

}  // namespace plumtest
