/*
 * Measures text with SDL_ttf at the reference size and scales the result to the size asked for,
 * falling back to the base TextMeasurer when the font is missing or measuring fails.
 */
#include "engine/sdl/sdl_text_measurer.h"

#include <SDL_ttf.h>

#include <string>

#include "engine/sdl/sdl_fonts.h"

namespace engine::sdl {

float SdlTextMeasurer::Width(std::string_view utf8, float fontSize) const {
  if (utf8.empty()) return 0;
  TTF_Font* font = fonts_->At(kReferencePixels);
  int w = 0;
  int h = 0;
  if (font == nullptr || TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0)
    return TextMeasurer::Width(utf8, fontSize);
  // At font size 40, a run 128 pixels wide at the reference gives 128 * 40 / 64 = 80.
  return static_cast<float>(w) * fontSize / kReferencePixels;
}

float SdlTextMeasurer::LineHeight(float fontSize) const {
  TTF_Font* font = fonts_->At(kReferencePixels);
  if (font == nullptr) return TextMeasurer::LineHeight(fontSize);
  return static_cast<float>(TTF_FontLineSkip(font)) * fontSize / kReferencePixels;
}

}  // namespace engine::sdl
