/*
 * Turns strings into SDL textures through SDL_ttf and keeps them in a list ordered by use, with a
 * map from key to list position for lookup. Get is the way in: a hit moves its slot to the front,
 * while a miss first makes room at the back and then calls Render. The list and the map have to
 * change together, and the cache destroys the textures it holds.
 */
#include "engine/sdl/sdl_text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/sdl/sdl_fonts.h"

namespace engine::sdl {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts, std::size_t capacity)
    : renderer_(renderer), fonts_(fonts), capacity_(std::max<std::size_t>(capacity, 1)) {}

SdlTextCache::~SdlTextCache() { Clear(); }

void SdlTextCache::Clear() {
  for (Slot& slot : entries_)
    if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
  entries_.clear();
  index_.clear();
}

const SdlTextCache::Entry& SdlTextCache::Get(const std::string& utf8, int pixels, Rgba color) {
  Key key{utf8, pixels, color};
  if (auto it = index_.find(key); it != index_.end()) {
    // Splice relinks the node without moving it, so the iterator held in index_ stays valid.
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->entry;
  }
  while (entries_.size() >= capacity_) {
    Slot& oldest = entries_.back();
    if (oldest.entry.texture) SDL_DestroyTexture(oldest.entry.texture);
    // The map entry goes first: its key is read from the slot that pop_back destroys.
    index_.erase(oldest.key);
    entries_.pop_back();
  }
  // An empty or failed render is kept too, so the same key is not tried again while its slot
  // lasts.
  entries_.push_front({key, Render(utf8, pixels, color)});
  index_.emplace(std::move(key), entries_.begin());
  return entries_.front().entry;
}

SdlTextCache::Entry SdlTextCache::Render(const std::string& utf8, int pixels, Rgba color) {
  ++renders_;
  Entry entry;
  TTF_Font* font = fonts_.At(pixels);
  if (font == nullptr || utf8.empty()) return entry;
  // Rendered opaque and faded by alpha modulation: blending then matches that of quads.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{color[0], color[1], color[2], 255});
  if (surface == nullptr) {
    Log::Error(std::string("Text could not be rendered: ") + TTF_GetError());
    return entry;
  }
  entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  SDL_FreeSurface(surface);
  if (entry.texture == nullptr) {
    Log::Error(std::string("Text texture failed: ") + SDL_GetError());
    return entry;
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(entry.texture, color[3]);
  return entry;
}

}  // namespace engine::sdl
