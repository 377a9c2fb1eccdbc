/*
 * Draws a list of commands through an SDL renderer and can read the finished frame back as RGBA.
 * Draw clears the output and handles the commands in list order, so later ones cover earlier ones;
 * text goes through the text cache and everything else becomes triangles. Commands have y pointing
 * up while SDL has it pointing down, so both paths flip against the output height. Sprite pictures
 * are looked up on first use and kept with their textures in `sprites_`, and a sprite without a
 * usable picture is drawn in a colour derived from its name.
 */
#include "engine/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/application.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/svg_rasterizer.h"

namespace engine::sdl {
namespace {

// Clamps before scaling, so values beyond 0 to 1 cannot wrap round in the byte. 0.5 gives 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A sprite name names a file under Sprites/; anything that could reach elsewhere is not looked up.
bool IsPlainSpriteName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  // `<=` lets the loop look once more after a trailing slash: "ui/" ends with an empty part and is
  // refused, while "ui/icon" passes.
  for (std::size_t at = 0; at <= name.size();) {
    const std::size_t end = std::min(name.find('/', at), name.size());
    const std::string_view part = name.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

// The text cache takes the member `fonts_`, since the parameter has been moved from by then;
// `fonts_` must therefore be initialised before `textCache_`.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<SdlFonts> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)), textCache_(renderer, *fonts_) {}

// SDL destroys a renderer's textures along with it, so this object must go before the SDL_Renderer
// it was given.
SdlRenderer::~SdlRenderer() {
  for (auto& [name, source] : sprites_) {
    if (source.bitmap) SDL_DestroyTexture(source.bitmap);
    for (auto& [step, texture] : source.steps) SDL_DestroyTexture(texture);
  }
}

Color SdlRenderer::SpriteTint(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds, unlike std::hash
  for (const char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  // A hue from the hash at a fixed, soft saturation and brightness.
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  // With these values c and m are both 0.425, so each channel lies between 0.425 and 0.85. A hash
  // remainder of 90 gives hue 1.5 and x = 0.2125, hence the colour (0.6375, 0.85, 0.425).
  const float v = 0.85f;
  const float s = 0.5f;
  const float c = v * s;
  const float x = c * (1 - std::abs(std::fmod(hue, 2.0f) - 1));
  const float m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {r + m, g + m, b + m, 1};
}

Vector2 SdlRenderer::OutputSize() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Draw(const DrawList& list) {
  const SDL_Color bg = ToSdl(kBackground);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderClear(renderer_);
  const float outputHeight = OutputSize().y;
  for (const DrawCommand& command : list) {
    if (command.kind == DrawKind::Text)
      DrawText(command, outputHeight);
    else
      DrawTriangles(command, outputHeight);
  }
}

void SdlRenderer::DrawTriangles(const DrawCommand& command, float outputHeight) {
  if (command.triangles.empty()) return;
  SDL_Texture* texture = nullptr;
  Color color = command.color;
  if (command.kind == DrawKind::Sprite) {
    // The longer side chooses the resolution of an SVG; the absolute values allow for rectangles
    // with negative sides.
    texture = SpriteTexture(command.sprite, std::max(std::abs(command.rect.width), std::abs(command.rect.height)));
    if (texture == nullptr) color = Multiply(color, SpriteTint(command.sprite));
  }
  const SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(command.triangles.size());
  // On an output 960 high, y = 200 becomes 760. The v coordinate is flipped too, or pictures would
  // appear upside down.
  for (const DrawVertex& v : command.triangles)
    vertices.push_back({{v.position.x, outputHeight - v.position.y}, c, {v.uv.x, 1 - v.uv.y}});
  // No index list is passed, so every three vertices in a row make one triangle.
  if (SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0) != 0)
    Log::Error("Drawing '" + command.source + "' failed: " + SDL_GetError());
}

void SdlRenderer::DrawText(const DrawCommand& command, float outputHeight) {
  // The floor of 1 covers sizes that round to nothing, such as 0.3.
  const int pixels = std::max(1, static_cast<int>(std::lround(command.fontSize)));
  const bool turned = std::abs(command.rotation) > 1e-3f;
  for (const DrawTextRun& run : command.runs) {
    const SdlTextCache::Rgba rgba{ToByte(run.color.r), ToByte(run.color.g), ToByte(run.color.b), ToByte(run.color.a)};
    // The layout measured the run at a reference size and scaled it; drawn at whole pixels with
    // hinting, small text can come out a little wider. A pixel or two smaller keeps it inside its
    // laid-out width, and crisp, where scaling the picture would not.
    const SdlTextCache::Entry* fitted = &textCache_.Get(run.text, pixels, rgba);
    // Stops at the first size that fits within half a pixel. A 20 px run tries 19 and then 18, and
    // is drawn at 18 even if that is still too wide.
    for (int smaller = pixels - 1; smaller >= std::max(1, pixels - 2) && fitted->texture != nullptr &&
                                   static_cast<float>(fitted->width) > run.rect.width + 0.5f;
         --smaller)
      fitted = &textCache_.Get(run.text, smaller, rgba);
    const SdlTextCache::Entry& entry = *fitted;
    if (entry.texture == nullptr) continue;
    // The top edge on screen is the run's highest y, flipped. The size is the texture's own, so
    // the glyphs are copied without scaling.
    const SDL_FRect dst{run.rect.x, outputHeight - run.rect.YMax(), static_cast<float>(entry.width),
                        static_cast<float>(entry.height)};
    if (!turned) {
      SDL_RenderCopyF(renderer_, entry.texture, nullptr, &dst);
      continue;
    }
    // The runs are placed unturned; the whole text turns about the command's pivot (angles are
    // clockwise on a y-down screen).
    const SDL_FPoint centre{command.pivot.x - dst.x, (outputHeight - command.pivot.y) - dst.y};
    // `centre` is counted from dst's corner and may lie outside dst, which is how separate runs
    // turn together as one text.
    SDL_RenderCopyExF(renderer_, entry.texture, nullptr, &dst, -command.rotation, &centre, SDL_FLIP_NONE);
  }
}

// Returns null when the sprite is to be drawn as its tint. The outcome of the first lookup is
// kept, failures included, so a missing picture is searched for and logged once and not on each
// frame. An .svg is preferred to a .bmp of the same name.
SDL_Texture* SdlRenderer::SpriteTexture(const std::string& name, float pixels) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) {
    SpriteSource source;
    std::error_code ec;
    const std::filesystem::path base = Application::DataPath() / "Sprites" / name;
    if (!IsPlainSpriteName(name)) {
      source.failed = true;
    } else if (std::filesystem::is_regular_file(base.string() + ".svg", ec)) {
      source.svg = true;
    } else if (const std::filesystem::path bmp = base.string() + ".bmp"; std::filesystem::is_regular_file(bmp, ec)) {
      if (SDL_Surface* surface = SDL_LoadBMP(bmp.c_str())) {
        source.bitmap = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
      }
      if (source.bitmap == nullptr)
        Log::Error("Sprite " + bmp.string() + " could not be loaded: " + SDL_GetError());
      else
        SDL_SetTextureBlendMode(source.bitmap, SDL_BLENDMODE_BLEND);
      source.failed = source.bitmap == nullptr;
    } else {
      Log::Warning("Sprite '" + name + "' has no picture under Sprites/ (.svg or .bmp); drawn as its tint");
      source.failed = true;
    }
    it = sprites_.emplace(name, std::move(source)).first;
  }
  SpriteSource& source = it->second;
  if (source.failed) return nullptr;
  if (!source.svg) return source.bitmap;
  // An SVG gets one texture per size step, made when that step is first asked for; a bitmap has a
  // single texture for all sizes.
  const int step = SvgRasterizer::SizeStep(pixels);
  if (auto found = source.steps.find(step); found != source.steps.end()) return found->second;
  const std::filesystem::path file = (Application::DataPath() / "Sprites" / name).string() + ".svg";
  SDL_Texture* texture = nullptr;
  if (SDL_Surface* surface = SvgRasterizer::Rasterize(file, step)) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
  }
  if (texture == nullptr) {
    Log::Error("Sprite " + file.string() + " does not rasterise (" + SDL_GetError() + "); drawn as its tint");
    // One failed step marks the whole sprite as failed, so it is tinted at every size from then on
    // and the file is not tried again.
    source.failed = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  source.steps.emplace(step, texture);
  return texture;
}

std::size_t SdlRenderer::SvgTextureCount() const {
  std::size_t n = 0;
  for (const auto& [name, source] : sprites_) n += source.steps.size();
  return n;
}

// Returns an empty image on failure, so callers can test Empty(). Call it after drawing and before
// the frame is presented, as the back buffer's content is undefined afterwards.
RgbaImage SdlRenderer::ReadPixels() const {
  RgbaImage image;
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // RGBA32 means the byte order R, G, B, A on any machine, and a pitch of w * 4 leaves no padding
  // between rows, which is the layout RgbaImage::At expects.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
    Log::Error(std::string("Reading the frame back failed: ") + SDL_GetError());
    return {};
  }
  // What the window shows is opaque, whatever the back buffer keeps in its alpha.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

}  // namespace engine::sdl
