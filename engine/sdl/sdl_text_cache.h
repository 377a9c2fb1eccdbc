#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class SdlFonts;

// Rendered text kept as textures, one per (text, pixel size, colour), so a frame that shows what
// the last one showed draws no glyphs. At most `capacity` are kept; the least recently used goes.
class SdlTextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null for text that renders to nothing
    int width = 0;
    int height = 0;
  };
  using Rgba = std::array<std::uint8_t, 4>;

  static constexpr std::size_t kDefaultCapacity = 512;

  SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts, std::size_t capacity = kDefaultCapacity);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // The texture of the text, rendered now if it is not kept. Valid until the next Get.
  const Entry& Get(const std::string& utf8, int pixels, Rgba color);

  std::size_t Size() const { return entries_.size(); }
  std::size_t Capacity() const { return capacity_; }
  // Renders done so far (cache misses).
  std::size_t Renders() const { return renders_; }
  void Clear();

 private:
  using Key = std::tuple<std::string, int, Rgba>;
  struct Slot {
    Key key;
    Entry entry;
  };

  Entry Render(const std::string& utf8, int pixels, Rgba color);

  SDL_Renderer* renderer_;
  SdlFonts& fonts_;
  std::size_t capacity_;
  std::size_t renders_ = 0;
  std::list<Slot> entries_;  // most recently used first
  std::map<Key, std::list<Slot>::iterator> index_;
};

}  // namespace engine::sdl
