/*
 * Installs small made-up providers and checks what callers get back: the frame, its PNG bytes or
 * an exact error text. The provider is process-wide, so each test removes it on leaving.
 */
#include "engine/screen_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

struct ProviderReset {
  ~ProviderReset() { ScreenCapture::SetProvider({}); }
};

std::string ErrorOf(void (*action)()) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

TEST(ScreenCaptureTest, WithoutABackendACaptureFailsClearly) {
  ProviderReset reset;
  ScreenCapture::SetProvider({});
  EXPECT_FALSE(ScreenCapture::IsAvailable());
  EXPECT_EQ(ErrorOf([] { (void)ScreenCapture::Capture(); }),
            "Screen capture is not available: no window draws the game (headless run)");
}

TEST(ScreenCaptureTest, TheProvidersFrameComesBackAndAsPng) {
  // Its destructor also runs when the ASSERT below leaves the test early.
  ProviderReset reset;
  ScreenCapture::SetProvider([] { return CapturedFrame{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}}; });
  const CapturedFrame frame = ScreenCapture::Capture();
  EXPECT_EQ(frame.width, 2);
  // Byte 6 is the blue of the second pixel: 4 bytes for the first, then offset 2.
  EXPECT_EQ(frame.rgba[6], 255);
  const auto png = ScreenCapture::CapturePng();
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

  // Claims 2 x 2, which needs 16 bytes, but brings 3.
  ScreenCapture::SetProvider([] { return CapturedFrame{2, 2, {1, 2, 3}}; });
  EXPECT_EQ(ErrorOf([] { (void)ScreenCapture::Capture(); }), "Screen capture failed: the backend gave no frame");
}

}  // namespace
}  // namespace engine
