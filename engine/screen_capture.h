#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// A picture of the screen: rows from the top, four bytes (R, G, B, A) a pixel.
struct CapturedFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The frame just drawn, as the window's backend serves it (the SDL window installs itself;
// headless, a test installs its own provider). Main thread only.
class ScreenCapture {
 public:
  using Provider = std::function<CapturedFrame()>;

  // Replaces the provider; an empty one removes it.
  static void SetProvider(Provider provider);
  static bool IsAvailable();

  // Throws std::runtime_error when no backend serves captures or it gave an empty frame.
  static CapturedFrame Capture();
  // The same frame as PNG bytes.
  static std::vector<std::uint8_t> CapturePng();
};

}  // namespace engine
