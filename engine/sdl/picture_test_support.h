#pragma once

// What picture tests share (header only): pixel checks at points of the 1080-unit-wide portrait
// canvas, counts of pixels in parts of a frame, and writing a window's last frame as a PNG that
// is read back as any viewer would. The window comes from engine::sdl::UseOffscreenSoftwareVideo.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "engine/png_test_support.h"
#include "engine/sdl/rgba_image.h"
#include "engine/sdl/sdl_window.h"

namespace plumtest {

using Pixel = std::array<std::uint8_t, 4>;

// The tolerance of Near where a test names none.
inline constexpr int kNearTolerance = 14;

// Whether every colour channel of `actual` is within `tolerance` of `expected` (alpha ignored).
inline bool Near(Pixel actual, Pixel expected, int tolerance = kNearTolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance) return false;
  return true;
}

// Window pixels from column `left` to `right` and from row `top` to `bottom` (rows from the top),
// the right and bottom ends left out.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A picture of the portrait canvas: 1080 canvas units over its width, the origin at its centre,
// canvas y up.
struct PictureSize {
  int width = 0;
  int height = 0;

  // Window pixels per canvas unit.
  constexpr float Scale() const { return static_cast<float>(width) / 1080.0f; }
  // The window column of canvas x.
  int Column(float canvasX) const { return static_cast<int>(std::lround(width / 2.0f + canvasX * Scale())); }
  // The window row (from the top) of canvas y.
  int Row(float canvasY) const { return static_cast<int>(std::lround(height / 2.0f - canvasY * Scale())); }
  // The pixel at a canvas point.
  Pixel At(const engine::sdl::RgbaImage& frame, float canvasX, float canvasY) const {
    return frame.At(Column(canvasX), Row(canvasY));
  }
  // The rows within `halfRows` of canvas y, from window column `margin` to `width - margin`.
  PixelRect Band(float canvasY, int halfRows, int margin) const {
    return {margin, Row(canvasY) - halfRows, width - margin, Row(canvasY) + halfRows + 1};
  }
  // The rows within `halfRows` of canvas y, under canvas x from `fromX` to `toX` (columns floored).
  PixelRect Band(float canvasY, int halfRows, float fromX, float toX) const {
    return {static_cast<int>(width / 2.0f + fromX * Scale()), Row(canvasY) - halfRows,
            static_cast<int>(width / 2.0f + toX * Scale()), Row(canvasY) + halfRows + 1};
  }
  // A window of this size that keeps its last frame.
  engine::sdl::SdlWindow::Options WindowOptions() const {
    return {.width = width, .height = height, .keepLastFrame = true};
  }
};

// Pixels of `rect` that `match` accepts.
template <typename Match>
int CountIf(const engine::sdl::RgbaImage& frame, PixelRect rect, Match match) {
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (match(frame.At(x, y))) ++n;
  return n;
}

// Pixels of `rect` within `tolerance` of `color`.
inline int Count(const engine::sdl::RgbaImage& frame, PixelRect rect, Pixel color, int tolerance) {
  return CountIf(frame, rect, [&](Pixel p) { return Near(p, color, tolerance); });
}

// Pixels of `rect` whose red is below `threshold`: dark glyphs on a light panel.
inline int DarkIn(const engine::sdl::RgbaImage& frame, PixelRect rect, int threshold = 128) {
  return CountIf(frame, rect, [&](Pixel p) { return p[0] < threshold; });
}

// Pixels of `rect` farther than `tolerance` from `background`: what is drawn on it.
inline int UnlikeIn(const engine::sdl::RgbaImage& frame, PixelRect rect, Pixel background, int tolerance) {
  return CountIf(frame, rect, [&](Pixel p) { return !Near(p, background, tolerance); });
}

// Writes the window's last frame to `path` (making its folder) and expects a PNG of `size` to
// read back from it; whether the frame was written.
inline bool SavePicture(const engine::sdl::SdlWindow& window, const std::filesystem::path& path, PictureSize size) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  const bool written = window.SaveLastFrame(path);
  EXPECT_TRUE(written) << path;
  if (!written) return false;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto decoded = engine::test_support::DecodePng(bytes);
  EXPECT_TRUE(decoded && decoded->width == size.width && decoded->height == size.height) << path;
  return true;
}

}  // namespace plumtest
