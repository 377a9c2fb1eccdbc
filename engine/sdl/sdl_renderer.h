#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/sdl/rgba_image.h"
#include "engine/sdl/sdl_text_cache.h"
#include "engine/vector.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class DrawList;
struct DrawCommand;
}  // namespace engine

namespace engine::sdl {

class SdlFonts;

// Draws a DrawList with an SDL renderer it does not own: quads and sprites as textured triangles,
// text runs from cached textures. Screen pixels have y up; SDL's have y down, so every point is
// flipped against the output height.
//
// A sprite is the picture <data>/Sprites/<name>.svg, rasterised at the size drawn (one texture per
// SvgRasterizer size step, kept while the renderer lives); without one, <name>.bmp; otherwise a
// quad in a tint made from the name, the same on every run, so each sprite still reads as itself.
// A sprite without a file, and an SVG that does not rasterise, is said once in the log and drawn
// as its tint.
class SdlRenderer {
 public:
  static constexpr Color kBackground = Color::FromBytes(52, 28, 64);

  SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<SdlFonts> fonts);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears to the background and draws the commands in order; does not present.
  void Draw(const DrawList& list);
  // What has been drawn since the last present (read before presenting).
  RgbaImage ReadPixels() const;
  // The renderer's output in pixels.
  Vector2 OutputSize() const;

  SdlTextCache& TextCache() { return textCache_; }
  // SVG textures made so far, over every sprite and size step.
  std::size_t SvgTextureCount() const;

  // The stand-in colour of a sprite without a picture.
  static Color SpriteTint(std::string_view name);

 private:
  void DrawTriangles(const DrawCommand& command, float outputHeight);
  void DrawText(const DrawCommand& command, float outputHeight);
  // Null when the sprite has no picture (looked up once per name), for a sprite drawn `pixels`
  // across at its larger side.
  SDL_Texture* SpriteTexture(const std::string& name, float pixels);

  struct SpriteSource {
    bool svg = false;
    bool failed = false;
    SDL_Texture* bitmap = nullptr;
    std::map<int, SDL_Texture*> steps;  // SVG textures by size step
  };

  SDL_Renderer* renderer_;
  std::shared_ptr<SdlFonts> fonts_;
  SdlTextCache textCache_;
  std::map<std::string, SpriteSource, std::less<>> sprites_;
};

}  // namespace engine::sdl
