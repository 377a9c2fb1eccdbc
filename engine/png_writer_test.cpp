/*
 * Checks the encoder by decoding its output with libpng and comparing pixels, then covers
 * compression, refused sizes and the file on disk. A generated pattern supplies the pixels where
 * exact values matter.
 */
#include "engine/png_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "engine/png_test_support.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::DecodePng;
using test_support::DecodedPng;

// Every byte differs from its neighbours, alpha included, so a swapped channel, a lost row or a
// premultiplied colour shows.
Bytes Pattern(int width, int height) {
  Bytes rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // 64 pixels make a row of 256 bytes, and i * 7 alone repeats every 256 bytes, so all rows of the
  // 64 x 256 picture would be alike. i / 4093 adds one about every 16 rows, which sets the bands
  // apart.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 4093);
  return rgba;
}

TEST(PngWriterTest, ALibraryReadsBackExactlyThePixelsWritten) {
  const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {64, 256}, {450, 800}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const Bytes rgba = Pattern(width, height);
    const std::optional<DecodedPng> decoded = DecodePng(PngWriter::Encode(rgba, width, height));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, width);
    EXPECT_EQ(decoded->height, height);
    EXPECT_TRUE(decoded->rgba == rgba);
  }
}

TEST(PngWriterTest, AScreenOfFlatColourIsCompressed) {
  // What a game screen mostly is: large areas of one colour. Stored uncompressed it would be
  // larger than the raw pixels.
  constexpr int kWidth = 450;
  constexpr int kHeight = 800;
  Bytes rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    // Half of the data is 720,000 bytes, exactly 400 rows of 1,800, so the colour changes between
    // two rows.
    const bool lower = i >= rgba.size() / 2;
    rgba[i] = lower ? 40 : 200;
    rgba[i + 1] = 160;
    rgba[i + 2] = lower ? 60 : 230;
    rgba[i + 3] = 255;
  }
  const Bytes png = PngWriter::Encode(rgba, kWidth, kHeight);
  // The raw picture is 1,440,000 bytes, so the PNG has to stay under 72,000.
  EXPECT_LT(png.size(), rgba.size() / 20);
  const std::optional<DecodedPng> decoded = DecodePng(png);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(decoded->rgba == rgba);
}

TEST(PngWriterTest, RefusesSizesThatDoNotFitTheData) {
  LogCapture log;
  const Bytes rgba = Pattern(2, 2);
  // 2 x 3 needs 24 bytes and the data has 16. The next two calls are refused because their sizes
  // are not positive.
  EXPECT_TRUE(PngWriter::Encode(rgba, 2, 3).empty());
  EXPECT_TRUE(PngWriter::Encode(rgba, 0, 0).empty());
  EXPECT_TRUE(PngWriter::Encode({}, -1, 4).empty());
  EXPECT_TRUE(log.Contains(LogType::Error, "does not fit"));
}

TEST(PngWriterTest, WritesTheEncodedFile) {
  std::string pattern = (std::filesystem::temp_directory_path() / "png_writer_test_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  const Bytes rgba = Pattern(3, 2);
  // The folder "shots" does not exist yet, so writing has to create it.
  const std::filesystem::path file = dir / "shots" / "a.png";
  ASSERT_TRUE(PngWriter::Write(file, rgba, 3, 2));
  std::ifstream in(file, std::ios::binary);
  const Bytes written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, PngWriter::Encode(rgba, 3, 2));
  {
    LogCapture log;
    // 4 x 2 needs 32 bytes but the pattern has 24, so encoding fails and Write passes that on as
    // false.
    EXPECT_FALSE(PngWriter::Write(file, rgba, 4, 2));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
