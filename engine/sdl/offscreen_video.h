#pragma once

// For picture tests: SDL draws into memory with the software renderer, so every machine (CI,
// a remote shell) draws the same pixels without a display. Call before the window is made.

#include <stdlib.h>

namespace engine::sdl {

inline void UseOffscreenSoftwareVideo() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

}  // namespace engine::sdl
