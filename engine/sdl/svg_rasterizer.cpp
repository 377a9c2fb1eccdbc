/*
 * Turns an SVG file into pixels in stages, each of which gives up with null on failure. The whole
 * file is read into memory, its root tag is checked for a usable size, SDL_image draws it, and the
 * result is brought to RGBA32 and scanned for anything visible. The image variant runs the same
 * path, then copies the surface into tightly packed rows and frees it. Choosing a size step is
 * separate arithmetic, which a caller does before asking for a side.
 */
#include "engine/sdl/svg_rasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace engine::sdl {
namespace {

// Alpha is read as the fourth byte of each pixel, so the surface must already be RGBA32.
bool HasVisiblePixel(const SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x)
      if (row[x * 4 + 3] != 0) return true;
  }
  return false;
}

// A missing attribute gives 0 and leaves *percent untouched, so the caller must initialise it.
// Only the leading number counts: "10px" gives 10, and "100%" gives 100 with *percent set.
double Attribute(const std::string& tag, const std::regex& pattern, bool* percent) {
  std::smatch match;
  if (!std::regex_search(tag, match, pattern)) return 0;
  const std::string value = match[1].str();
  *percent = value.find('%') != std::string::npos;
  return std::strtod(value.c_str(), nullptr);
}

// Whether the root element gives the picture a size (width and height, or a view box). The
// rasteriser leaks what it parsed of a picture without one, so such text never reaches it.
bool HasPictureSize(const std::string& text) {
  const std::size_t open = text.find("<svg");
  if (open == std::string::npos) return false;
  const std::size_t close = text.find('>', open);
  if (close == std::string::npos) return false;
  const std::string tag = text.substr(open, close - open);
  bool widthPercent = false;
  bool heightPercent = false;
  // The whitespace required before the name keeps "stroke-width" from being taken for the width.
  static const std::regex widthPattern("\\swidth\\s*=\\s*[\"']([^\"']*)[\"']");
  static const std::regex heightPattern("\\sheight\\s*=\\s*[\"']([^\"']*)[\"']");
  const double width = Attribute(tag, widthPattern, &widthPercent);
  const double height = Attribute(tag, heightPattern, &heightPercent);
  if (width > 0 && height > 0 && !widthPercent && !heightPercent) return true;
  // Only the last two of the four numbers are captured: "0 0 10 20" gives a size of 10 by 20.
  static const std::regex viewBox("\\sviewBox\\s*=\\s*[\"']\\s*[-+0-9.eE]+[\\s,]+[-+0-9.eE]+[\\s,]+([-+0-9.eE]+)[\\s,]+([-+0-9.eE]+)");
  std::smatch match;
  return std::regex_search(tag, match, viewBox) && std::strtod(match[1].str().c_str(), nullptr) > 0 &&
         std::strtod(match[2].str().c_str(), nullptr) > 0;
}

}  // namespace

int SvgRasterizer::SizeStep(float pixels) {
  // The first of 16 * 2^(k/2), rounded to whole pixels, that covers the drawn size.
  for (int k = 0;; ++k) {
    const int step = static_cast<int>(std::lround(kSmallestStep * std::exp2(k / 2.0)));
    if (step >= kLargestStep) return kLargestStep;
    // Written as a negation so that NaN also stops here, at the smallest step.
    if (!(pixels > step)) return step;
  }
}

SDL_Surface* SvgRasterizer::Rasterize(const std::filesystem::path& file, int side) {
  side = std::clamp(side, 1, kLargestStep);
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    SDL_SetError("the file cannot be read");
    return nullptr;
  }
  const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (!HasPictureSize(text)) {
    SDL_SetError("the root <svg> element gives no width and height or viewBox");
    return nullptr;
  }
  // The stream reads the bytes of `text` in place, so `text` has to outlive it.
  SDL_RWops* in = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (in == nullptr) return nullptr;
  SDL_Surface* drawn = IMG_LoadSizedSVG_RW(in, side, side);
  SDL_RWclose(in);
  if (drawn == nullptr) return nullptr;
  SDL_Surface* rgba = drawn;
  // Conversion makes a second surface, so the drawn one is freed here even if the conversion
  // fails.
  if (drawn->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
  }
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
  // Rows in the image have no padding, while the surface's pitch may exceed width * 4, hence the
  // copy row by row.
  image.pixels.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4);
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * surface->w * 4,
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                static_cast<std::size_t>(surface->w) * 4);
  SDL_FreeSurface(surface);
  return image;
}

}  // namespace engine::sdl
