#pragma once

#include <filesystem>

#include "engine/sdl/rgba_image.h"

struct SDL_Surface;

namespace engine::sdl {

// SVG pictures to pixels through SDL2_image (shapes, paths, fills, strokes, gradients and
// opacity; text, filters, masks and clip paths are not drawn). A picture is made to fit a square
// of a size step, keeping its proportions, so that a sprite drawn at slowly changing sizes is
// rasterised once per step rather than once per frame.
class SvgRasterizer {
 public:
  static constexpr int kSmallestStep = 16;
  static constexpr int kLargestStep = 4096;

  // The step for a picture drawn `pixels` across at its larger side: the next of 16, 23, 32,
  // 45, 64, ... (a factor of about 1.41 apart), clamped to the smallest and largest step.
  static int SizeStep(float pixels);

  // The picture fitted into a square of `side` pixels, in RGBA32; null when the file cannot be
  // read or parsed or the picture has no visible pixel (SDL_GetError tells why). The caller frees
  // the surface.
  static SDL_Surface* Rasterize(const std::filesystem::path& file, int side);
  // The same as rows of RGBA bytes; empty on failure.
  static RgbaImage RasterizeToImage(const std::filesystem::path& file, int side);
};

}  // namespace engine::sdl
