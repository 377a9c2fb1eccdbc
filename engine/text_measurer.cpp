/*
 * Estimates text size from the number of code points and keeps the one measurer shared by the
 * whole program, falling back to the base class when none is installed.
 */
#include "engine/text_measurer.h"

#include <utility>

namespace engine {
namespace {

std::shared_ptr<const TextMeasurer>& Installed() {
  static std::shared_ptr<const TextMeasurer> measurer;
  return measurer;
}

}  // namespace

float TextMeasurer::Width(std::string_view utf8, float fontSize) const {
  return static_cast<float>(CodePoints(utf8)) * 0.5f * fontSize;
}

float TextMeasurer::LineHeight(float fontSize) const { return 1.2f * fontSize; }

const TextMeasurer& TextMeasurer::Current() {
  static const TextMeasurer standIn;
  const auto& installed = Installed();
  return installed ? *installed : standIn;
}

// Lets go of the previous measurer, so a reference from Current() must not be kept across this
// call.
void TextMeasurer::Set(std::shared_ptr<const TextMeasurer> measurer) { Installed() = std::move(measurer); }

std::size_t TextMeasurer::CodePoints(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace engine
