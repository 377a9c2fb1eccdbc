#pragma once

// What the overseer and gacha picture tests share (header only): an offscreen SDL window over a
// test world's runtime that writes the frame as PNG in the test's working folder, and pixel
// checks at canvas coordinates of the 1080-unit-wide portrait canvas.

#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/png_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"

namespace plumtest {

class PictureCheck {
 public:
  static constexpr int kWidth = 450;
  static constexpr int kHeight = 800;
  static constexpr float kScale = kWidth / 1080.0f;
  using Pixel = std::array<std::uint8_t, 4>;

  // Call before any window exists.
  static void UseOffscreenDriver() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }

  explicit PictureCheck(engine::TestHarness& harness)
      : harness(harness), window(harness.GetRuntime(), {.width = kWidth, .height = kHeight, .keepLastFrame = true}) {}

  // Draws a frame, writes it as `file` and checks the PNG reads back at the window's size.
  const engine::sdl::RgbaImage& Picture(const std::string& file) {
    harness.Step();
    const std::filesystem::path path = std::filesystem::current_path() / file;
    EXPECT_TRUE(window.SaveLastFrame(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto decoded = engine::test_support::DecodePng(bytes);
    EXPECT_TRUE(decoded && decoded->width == kWidth && decoded->height == kHeight) << path;
    return window.LastFrame();
  }

  // The pixel at canvas coordinates (origin at the screen's centre, y up).
  static Pixel At(const engine::sdl::RgbaImage& frame, float canvasX, float canvasY) {
    return frame.At(static_cast<int>(std::lround(kWidth / 2.0f + canvasX * kScale)),
                    static_cast<int>(std::lround(kHeight / 2.0f - canvasY * kScale)));
  }
  static bool Near(Pixel actual, Pixel expected, int tolerance = 14) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(actual[i] - expected[i]) > tolerance) return false;
    return true;
  }
  // Pixels differing from `background` by more than 60 in a band of rows around canvasY: the ink
  // of a text line.
  static int InkIn(const engine::sdl::RgbaImage& frame, float canvasY, Pixel background, float halfWidth = 480) {
    int ink = 0;
    const int row = static_cast<int>(std::lround(kHeight / 2.0f - canvasY * kScale));
    const int from = static_cast<int>(kWidth / 2.0f - halfWidth * kScale);
    const int to = static_cast<int>(kWidth / 2.0f + halfWidth * kScale);
    for (int y = row - 8; y <= row + 8; ++y)
      for (int x = from; x < to; ++x) {
        const Pixel p = frame.At(x, y);
        if (std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]) > 60) ++ink;
      }
    return ink;
  }

 private:
  engine::TestHarness& harness;
  engine::sdl::SdlWindow window;
};

}  // namespace plumtest
