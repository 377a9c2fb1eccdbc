#pragma once

namespace engine {

// Size of the output surface in pixels. The backend sets it (the SDL window on start and on every
// resize); headless it stays at the portrait reference size, 1080 x 1920.
class Screen {
 public:
  static int Width();
  static int Height();
  // Non-positive sizes are refused with an error.
  static void SetSize(int width, int height);
};

}  // namespace engine
