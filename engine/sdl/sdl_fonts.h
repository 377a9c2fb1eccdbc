#pragma once

#include <filesystem>
#include <map>

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// The interface font (DejaVu Sans) opened at whole pixel sizes on demand. Holds one reference on
// SDL_ttf for its lifetime, so it may outlive or precede the window.
class SdlFonts {
 public:
  // Throws std::runtime_error when SDL_ttf cannot start or the font file cannot be opened.
  explicit SdlFonts(std::filesystem::path file = DefaultFile());
  ~SdlFonts();
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  static std::filesystem::path DefaultFile();

  // The font at `pixels` (at least 1); null, with an error logged once per size, if it cannot be
  // opened. Valid until the next call with another size may close it (sizes are capped).
  TTF_Font* At(int pixels);

 private:
  static constexpr std::size_t kMaxSizes = 32;

  std::filesystem::path file_;
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace engine::sdl
