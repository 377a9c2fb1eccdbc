#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

// Writes 8-bit RGBA pictures as compressed PNG files (libpng).
class PngWriter {
 public:
  // `rgba` is `height` rows from the top, `width * 4` bytes each. Empty, with an error logged,
  // when the sizes are not positive or do not match the data, or the encoder fails.
  static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int width, int height);
  // Encodes and replaces the file atomically; false, with the reason logged, on failure.
  static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> rgba, int width, int height);
};

}  // namespace engine
