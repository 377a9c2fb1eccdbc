#pragma once

#include <memory>

#include "engine/text_measurer.h"

namespace engine::sdl {

class SdlFonts;

// Metrics of the drawn font for the layout. Fonts come in whole pixel sizes while layout sizes
// are canvas units of any value, so metrics are taken at one large reference size and scaled.
class SdlTextMeasurer : public TextMeasurer {
 public:
  static constexpr int kReferencePixels = 64;

  explicit SdlTextMeasurer(std::shared_ptr<SdlFonts> fonts) : fonts_(std::move(fonts)) {}

  float Width(std::string_view utf8, float fontSize) const override;
  float LineHeight(float fontSize) const override;

 private:
  std::shared_ptr<SdlFonts> fonts_;
};

}  // namespace engine::sdl
