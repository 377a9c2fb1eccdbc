/*
 * Turns raw RGBA pixels into a PNG in memory with libpng's simplified API and, on request, puts
 * the result on disk through an atomic replacement. Encoding reports failure as an empty vector
 * after logging the reason, and writing relies on that to leave the target file untouched.
 */
#include "engine/png_writer.h"

#include <png.h>

#include <limits>
#include <string>
#include <string_view>

#include "engine/atomic_file.h"
#include "engine/log.h"

namespace engine {

std::vector<std::uint8_t> PngWriter::Encode(std::span<const std::uint8_t> rgba, int width, int height) {
  // The row stride is a png_int_32, so a row may hold at most that many bytes.
  const bool fits = width > 0 && height > 0 && width <= std::numeric_limits<png_int_32>::max() / 4 &&
                    rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  // The signs are tested before the casts, which would turn -1 into a huge size. The width limit
  // also keeps width * 4 below from overflowing an int.
  if (!fits) {
    Log::Error("PngWriter: " + std::to_string(width) + " x " + std::to_string(height) + " does not fit " +
               std::to_string(rgba.size()) + " bytes of RGBA");
    return {};
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  const auto stride = static_cast<png_int_32>(width * 4);
  // The first call only measures; the second writes into a buffer of that size.
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> png;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), stride, nullptr) != 0) {
    png.resize(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), stride, nullptr) != 0) {
      // The second call sets size to the bytes really written, so the buffer is trimmed to that.
      png.resize(size);
      return png;
    }
  }
  // The message lies inside image, so it is read before the free.
  Log::Error(std::string("PngWriter: libpng could not encode the picture: ") + image.message);
  png_image_free(&image);
  return {};
}

bool PngWriter::Write(const std::filesystem::path& path, std::span<const std::uint8_t> rgba, int width,
                      int height) {
  const std::vector<std::uint8_t> png = Encode(rgba, width, height);
  if (png.empty()) return false;
  return AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

}  // namespace engine
