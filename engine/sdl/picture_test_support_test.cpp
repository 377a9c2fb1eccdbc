/*
 * These tests pin down the helpers that turn canvas points into frame pixels, count pixels in a
 * band, compare colours and save a window's frame. The geometry and colour tests need no window:
 * they paint single pixels into a filled image and check that the helpers find them. The saving
 * tests open an offscreen SDL window, step the harness so there is a frame, and write into a
 * temporary folder that the fixture removes. Refused saves are expected to report a non-fatal test
 * failure that names the file.
 */
#include "engine/sdl/picture_test_support.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/test_harness.h"

namespace plumtest {
namespace {

constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kInk{20, 20, 20, 255};

engine::sdl::RgbaImage Filled(int width, int height, Pixel color) {
  engine::sdl::RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = color[i % 4];
  return image;
}

void Paint(engine::sdl::RgbaImage& image, int x, int y, Pixel color) {
  const std::size_t at = static_cast<std::size_t>(y * image.width + x) * 4;
  for (std::size_t c = 0; c < 4; ++c) image.pixels[at + c] = color[c];
}

TEST(PictureSizeTest, CanvasPointsLandOnTheirPixelsWithYUp) {
  struct Case {
    PictureSize size;
    float x, y;
    int column, row;
  };
  // The canvas spans 1080 by 1920 units around its centre, and the results are rounded. At 450 by
  // 800, x = -400 gives (540 - 400) * 450 / 1080 = 58.3, so column 58, and y = 305 gives (960 -
  // 305) * 800 / 1920 = 272.9, so row 273. The point (540, -960) lands one past the last column
  // and row: nothing is clamped.
  const Case cases[] = {
      {{540, 960}, 0, 0, 270, 480},     {{540, 960}, -540, 960, 0, 0},   {{540, 960}, 540, -960, 540, 960},
      {{540, 960}, 100, 200, 320, 380}, {{450, 800}, -400, 305, 58, 273}, {{450, 800}, 350, -200, 371, 483},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + " wide at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
    EXPECT_EQ(c.size.Column(c.x), c.column);
    EXPECT_EQ(c.size.Row(c.y), c.row);
  }
  constexpr PictureSize size{540, 960};
  engine::sdl::RgbaImage frame = Filled(size.width, size.height, kWhite);
  Paint(frame, 320, 380, kInk);
  EXPECT_EQ(size.At(frame, 100, 200), kInk);
  EXPECT_EQ(size.At(frame, 100, -200), kWhite) << "below the centre is another pixel";
}

TEST(PictureSizeTest, ABandHoldsTheRowsAroundALineAndEndsBeforeItsRightEdge) {
  constexpr PictureSize size{540, 960};
  engine::sdl::RgbaImage frame = Filled(size.width, size.height, kWhite);
  const int row = size.Row(100);
  // Inside: the band's first and last rows, its first column; outside: one row beyond each end
  // and the column where it stops.
  for (int y : {row - 8, row + 8}) Paint(frame, 300, y, kInk);
  // Column 20 is the margin itself and still counts, whereas column 520, painted below, is where
  // the band stops.
  Paint(frame, 20, row, kInk);
  for (int y : {row - 9, row + 9}) Paint(frame, 300, y, kInk);
  Paint(frame, size.width - 20, row, kInk);

  EXPECT_EQ(DarkIn(frame, size.Band(100, 8, 20)), 3);
  EXPECT_EQ(UnlikeIn(frame, size.Band(100, 8, 20), kWhite, 40), 3);
  EXPECT_EQ(Count(frame, size.Band(100, 8, 20), kInk, 0), 3);
  // The band is 8 + 1 + 8 = 17 rows of 540 - 40 = 500 columns, so 8500 pixels, less the three
  // inked ones.
  EXPECT_EQ(Count(frame, size.Band(100, 8, 20), kWhite, 0), 17 * (size.width - 40) - 3);
  // Over canvas x from -500 to 500: columns 20 to 519, the same band.
  EXPECT_EQ(DarkIn(frame, size.Band(100, 8, -500.0f, 500.0f)), 3);
  // One more row each way takes in the two outer marks; column 520 stays outside, so 5 and not 6.
  EXPECT_EQ(DarkIn(frame, size.Band(100, 9, 20)), 5);
}

// The default tolerance admits a difference of 14 and refuses 15; an explicit tolerance is
// inclusive.
TEST(PictureSizeTest, NearLooksAtTheColourChannelsOnly) {
  EXPECT_TRUE(Near({100, 100, 100, 255}, {114, 86, 100, 0})) << "alpha is not compared";
  EXPECT_FALSE(Near({100, 100, 100, 255}, {100, 100, 115, 255}));
  EXPECT_TRUE(Near({100, 100, 100, 255}, {100, 100, 115, 255}, 15));
}

class SavePictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { engine::sdl::UseOffscreenSoftwareVideo(); }
  SavePictureTest() {
    // mkdtemp writes the final name over the X's, so it needs a mutable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "picture_support_XXXXXX").string();
    folder = mkdtemp(pattern.data());
  }
  ~SavePictureTest() override {
    std::filesystem::remove_all(folder);
    engine::Screen::SetSize(1080, 1920);
  }

  engine::TestHarness harness;
  std::filesystem::path folder;
};

TEST_F(SavePictureTest, WritesTheFrameIntoANewFolderAsAPngOfTheWindowsSize) {
  constexpr PictureSize size{180, 320};
  engine::sdl::SdlWindow window(harness.GetRuntime(), size.WindowOptions());
  harness.Step();
  const auto file = folder / "new" / "frame.png";
  EXPECT_TRUE(SavePicture(window, file, size));
  EXPECT_TRUE(std::filesystem::is_regular_file(file));

  // The swapped sides do not match the 180 by 320 window, so the save must fail and name the file.
  EXPECT_NONFATAL_FAILURE(SavePicture(window, folder / "other.png", PictureSize{320, 180}), "other.png");
}

TEST_F(SavePictureTest, AFrameThatCannotBeWrittenFails) {
  constexpr PictureSize size{180, 320};
  engine::sdl::SdlWindow window(harness.GetRuntime(), {.width = size.width, .height = size.height});
  harness.Step();
  // Starts true so that the last check passes only if SavePicture really returned false.
  bool written = true;
  EXPECT_NONFATAL_FAILURE(written = SavePicture(window, folder / "frame.png", size), "frame.png");
  EXPECT_FALSE(written) << "frames are not kept";
}

}  // namespace
}  // namespace plumtest
