#include "engine/sdl/sdl_fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/log.h"

namespace engine::sdl {

std::filesystem::path SdlFonts::DefaultFile() { return std::filesystem::path(PLUM_FONT_DIR) / "DejaVuSans.ttf"; }

SdlFonts::SdlFonts(std::filesystem::path file) : file_(std::move(file)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
  // Opening one size up front turns a missing font into an error at start, not a blank screen.
  if (At(16) == nullptr) {
    TTF_Quit();
    throw std::runtime_error("Font missing: " + file_.string());
  }
}

SdlFonts::~SdlFonts() {
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* SdlFonts::At(int pixels) {
  pixels = std::max(pixels, 1);
  if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
  if (fonts_.size() >= kMaxSizes) {
    // A size that animates would open fonts without end; textures already made keep their pixels.
    for (auto& [size, font] : fonts_)
      if (font) TTF_CloseFont(font);
    fonts_.clear();
  }
  TTF_Font* font = TTF_OpenFont(file_.c_str(), pixels);
  if (font == nullptr) {
    Log::Error("Font " + file_.string() + " at " + std::to_string(pixels) + " px: " + TTF_GetError());
  } else {
    // Light hinting with subpixel placement keeps advances close to linear in the size, so what
    // the layout measured at one size matches what is drawn at another.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
  }
  fonts_[pixels] = font;
  return font;
}

}  // namespace engine::sdl
