#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::sdl {

// A picture read back from the renderer: rows from the top, four bytes (R, G, B, A) a pixel.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool Empty() const { return pixels.empty(); }
  // (x, y) counted from the top-left, as on the window.
  std::array<std::uint8_t, 4> At(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
};

}  // namespace engine::sdl
