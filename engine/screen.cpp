/*
 * Holds one process-wide output size, which changes as a pair or not at all.
 */
#include "engine/screen.h"

#include <string>

#include "engine/log.h"

namespace engine {
namespace {

int gWidth = 1080;
int gHeight = 1920;

}  // namespace

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }

void Screen::SetSize(int width, int height) {
  // A call with 800 x 0 keeps the old width too.
  if (width <= 0 || height <= 0) {
    Log::Error("Screen::SetSize: refused " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  gWidth = width;
  gHeight = height;
}

}  // namespace engine
