/*
 * Puts a replaceable callback between callers that want a picture and the backend that has one,
 * and checks the frame's size before handing it out or encoding it as PNG.
 */
#include "engine/screen_capture.h"

#include <stdexcept>
#include <utility>

#include "engine/png_writer.h"

namespace engine {

namespace {

ScreenCapture::Provider& CurrentProvider() {
  // Built on first use, so a provider can be installed even during static initialization.
  static ScreenCapture::Provider provider;
  return provider;
}

}  // namespace

void ScreenCapture::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

bool ScreenCapture::IsAvailable() { return static_cast<bool>(CurrentProvider()); }

CapturedFrame ScreenCapture::Capture() {
  if (!CurrentProvider())
    throw std::runtime_error("Screen capture is not available: no window draws the game (headless run)");
  CapturedFrame frame = CurrentProvider()();
  // Widened before multiplying, so large sizes do not overflow int; 2 x 1 needs exactly 8 bytes.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgba.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4)
    throw std::runtime_error("Screen capture failed: the backend gave no frame");
  return frame;
}

std::vector<std::uint8_t> ScreenCapture::CapturePng() {
  const CapturedFrame frame = Capture();
  auto png = PngWriter::Encode(frame.rgba, frame.width, frame.height);
  if (png.empty()) throw std::runtime_error("Screen capture failed: the frame could not be encoded as PNG");
  return png;
}

}  // namespace engine
