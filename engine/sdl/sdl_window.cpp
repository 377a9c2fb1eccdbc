#include "engine/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdexcept>

#include "engine/log.h"

namespace engine::sdl {

struct SdlWindow::Impl {
  Callbacks callbacks;
  std::string title;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  TTF_Font* font = nullptr;
  SDL_Texture* titleTexture = nullptr;
  int titleW = 0;
  int titleH = 0;
  bool open = true;

  ~Impl() {
    if (titleTexture) SDL_DestroyTexture(titleTexture);
    if (font) TTF_CloseFont(font);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
  }
};

SdlWindow::SdlWindow(const std::string& title, int width, int height, Callbacks callbacks)
    : impl_(std::make_unique<Impl>()) {
  impl_->callbacks = std::move(callbacks);
  impl_->title = title;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
  }
  impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl_->window) throw std::runtime_error(std::string("SDL window failed: ") + SDL_GetError());
  impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl_->renderer) throw std::runtime_error(std::string("SDL renderer failed: ") + SDL_GetError());

  if (TTF_Init() != 0) {
    Log::Warning(std::string("Fonts unavailable: ") + TTF_GetError());
    return;
  }
  impl_->font = TTF_OpenFont(PLUM_FONT_DIR "/DejaVuSans-Bold.ttf", 36);
  if (!impl_->font) {
    Log::Warning(std::string("Title font missing: ") + TTF_GetError());
    return;
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(impl_->font, title.c_str(), SDL_Color{255, 244, 214, 255});
  if (surface) {
    impl_->titleTexture = SDL_CreateTextureFromSurface(impl_->renderer, surface);
    impl_->titleW = surface->w;
    impl_->titleH = surface->h;
    SDL_FreeSurface(surface);
  }
}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        impl_->open = false;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && impl_->callbacks.onFocus)
          impl_->callbacks.onFocus(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && impl_->callbacks.onFocus)
          impl_->callbacks.onFocus(false);
        break;
      case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_ESCAPE && impl_->callbacks.onBack) impl_->callbacks.onBack();
        break;
      default:
        break;
    }
  }
  return impl_->open;
}

void SdlWindow::Present() {
  SDL_SetRenderDrawColor(impl_->renderer, 52, 28, 64, 255);
  SDL_RenderClear(impl_->renderer);
  if (impl_->titleTexture) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    SDL_Rect dst{(w - impl_->titleW) / 2, h / 6, impl_->titleW, impl_->titleH};
    SDL_RenderCopy(impl_->renderer, impl_->titleTexture, nullptr, &dst);
  }
  SDL_RenderPresent(impl_->renderer);
}

}  // namespace engine::sdl
