#include "engine/sdl/svg_rasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::sdl {
namespace {

bool HasVisiblePixel(const SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x)
      if (row[x * 4 + 3] != 0) return true;
  }
  return false;
}

}  // namespace

int SvgRasterizer::SizeStep(float pixels) {
  // The first of 16 * 2^(k/2), rounded to whole pixels, that covers the drawn size.
  for (int k = 0;; ++k) {
    const int step = static_cast<int>(std::lround(kSmallestStep * std::exp2(k / 2.0)));
    if (step >= kLargestStep) return kLargestStep;
    if (!(pixels > step)) return step;
  }
}

SDL_Surface* SvgRasterizer::Rasterize(const std::filesystem::path& file, int side) {
  side = std::clamp(side, 1, kLargestStep);
  SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
  if (in == nullptr) return nullptr;
  SDL_Surface* drawn = IMG_LoadSizedSVG_RW(in, side, side);
  SDL_RWclose(in);
  if (drawn == nullptr) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (rgba == nullptr) return nullptr;
  if (rgba->w <= 0 || rgba->h <= 0 || !HasVisiblePixel(rgba)) {
    SDL_FreeSurface(rgba);
    SDL_SetError("the picture has no visible pixel");
    return nullptr;
  }
  return rgba;
}

RgbaImage SvgRasterizer::RasterizeToImage(const std::filesystem::path& file, int side) {
  RgbaImage image;
  SDL_Surface* surface = Rasterize(file, side);
  if (surface == nullptr) return image;
  image.width = surface->w;
  image.height = surface->h;
  image.pixels.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4);
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * surface->w * 4,
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                static_cast<std::size_t>(surface->w) * 4);
  SDL_FreeSurface(surface);
  return image;
}

}  // namespace engine::sdl
