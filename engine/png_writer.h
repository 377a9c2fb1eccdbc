#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

// Writes 8-bit RGBA pictures as PNG files without an image library. The pixel data goes into
// uncompressed ("stored") deflate blocks: screenshots are for looking at, not for shipping, and
// any PNG reader accepts them.
class PngWriter {
 public:
  // `rgba` is `height` rows from the top, `width * 4` bytes each. Empty, with an error logged,
  // when the sizes are not positive or do not match the data.
  static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int width, int height);
  // Encodes and replaces the file atomically; false, with the reason logged, on failure.
  static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> rgba, int width, int height);

  // The checksums the format needs: CRC-32 (ISO 3309, as in zlib's crc32) over chunk types and
  // data, Adler-32 over the uncompressed stream. `crc` continues an earlier result.
  static std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
  static std::uint32_t Adler32(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
