/*
 * Checks SVG drawing at two levels. The plain tests call the rasteriser directly with shipped
 * pictures, size values and small files written to a temporary folder. The fixture tests put
 * sprites into a scene, step the harness so that an offscreen window draws them, then read pixels
 * back from its last frame or count the renderer's textures. Expected positions rest on the
 * fixture's window size and its scale of 80 pixels a unit, so those have to change together.
 */
#include "engine/sdl/svg_rasterizer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/screen.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sprite_renderer.h"
#include "engine/test_harness.h"

namespace engine::sdl {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Compares red, green and blue only; a test that cares about alpha checks it separately.
bool Near(Pixel a, Pixel b, int tolerance = 40) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

// Starts at the first alpha byte and moves one four-byte pixel at a time.
std::size_t VisiblePixels(const RgbaImage& image) {
  std::size_t n = 0;
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) n += image.pixels[i] != 0 ? 1 : 0;
  return n;
}

// Every picture the game ships, drawn offscreen: none may come out empty, which is what an SVG
// made only of what the rasteriser ignores (text, filters, masks, clip paths) looks like.
TEST(SvgRasterizerTest, EverySpriteUnderTheDataFolderRasterises) {
  const std::filesystem::path sprites = Application::DataPath() / "Sprites";
  int count = 0;
  for (const auto& file : std::filesystem::recursive_directory_iterator(sprites)) {
    if (file.path().extension() != ".svg") continue;
    ++count;
    const RgbaImage image = SvgRasterizer::RasterizeToImage(file.path(), 64);
    EXPECT_FALSE(image.Empty()) << std::filesystem::relative(file.path(), sprites) << " draws nothing";
    EXPECT_GT(VisiblePixels(image), 0u) << file.path();
  }
  // Without a minimum, a folder with no pictures would pass, since the loop would check nothing.
  EXPECT_GE(count, 2);
}

TEST(SvgRasterizerTest, FitsTheSquareKeepingProportions) {
  const std::filesystem::path half = Application::DataPath() / "Sprites" / "Test" / "LeftHalf.svg";
  const RgbaImage image = SvgRasterizer::RasterizeToImage(half, 90);
  ASSERT_EQ(image.width, 90);
  ASSERT_EQ(image.height, 90);
  // The two samples lie well to either side of the middle column, 45, so smoothing at the edge
  // cannot affect them.
  EXPECT_TRUE(Near(image.At(10, 45), {0, 0, 255, 255}));
  EXPECT_EQ(image.At(80, 45)[3], 0) << "the right half is clear";
}

TEST(SvgRasterizerTest, SizeSteps) {
  struct Case {
    float pixels;
    int step;
  };
  // Exact steps stay put and anything above moves up: 129 exceeds 128, so it gets 16 * 2^3.5,
  // rounded to 181. Zero and negative sizes take the smallest step.
  for (const Case c : std::vector<Case>{{0, 16}, {-3, 16}, {16, 16}, {16.5f, 23}, {23, 23}, {24, 32}, {100, 128},
                                         {129, 181}, {200, 256}, {5000, 4096}})
    EXPECT_EQ(SvgRasterizer::SizeStep(c.pixels), c.step) << c.pixels;
}

TEST(SvgRasterizerTest, BrokenFilesGiveNothingAndLeakNothing) {
  std::string pattern = (std::filesystem::temp_directory_path() / "svg_XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the folder's path is read from `pattern`
  // only afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  std::ofstream(dir / "garbage.svg") << "this is no picture";
  std::ofstream(dir / "text_only.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><text x="1" y="9">A</text></svg>)";
  std::ofstream(dir / "no_size.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)";
  std::ofstream(dir / "view_box.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" viewBox="0 0 10 20"><rect width="10" height="20"/></svg>)";
  // The rect has a width and height, but only the root tag is searched, so the picture counts as
  // having no size.
  EXPECT_TRUE(SvgRasterizer::RasterizeToImage(dir / "no_size.svg", 32).Empty());
  // The percentage width is not accepted as a size, which leaves the 10 by 20 view box. Fitted
  // into 32 it is scaled by 1.6, giving 16 by 32.
  const RgbaImage tall = SvgRasterizer::RasterizeToImage(dir / "view_box.svg", 32);
  EXPECT_EQ(tall.width, 16) << "a view box alone sizes the picture";
  EXPECT_EQ(tall.height, 32);
  EXPECT_TRUE(SvgRasterizer::RasterizeToImage(dir / "garbage.svg", 32).Empty());
  // This one has a size and so reaches the rasteriser, but its only content is text, which leaves
  // no visible pixel.
  EXPECT_TRUE(SvgRasterizer::RasterizeToImage(dir / "text_only.svg", 32).Empty());
  EXPECT_TRUE(SvgRasterizer::RasterizeToImage(dir / "missing.svg", 32).Empty());
  std::filesystem::remove_all(dir);
}

constexpr int kWidth = 450;
constexpr int kHeight = 800;

// World sprites in an offscreen window: 80 pixels a world unit, the origin at (225, 400).
class SvgSpriteTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  // The members are built before this body runs, so the harness and window already exist when the
  // camera is created.
  SvgSpriteTest() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>();
  }
  // The screen size is set through a static call and outlasts the fixture, so a fixed size is left
  // for whatever test runs next.
  ~SvgSpriteTest() override { Screen::SetSize(1080, 1920); }

  static SdlWindow::Options Options() {
    SdlWindow::Options options;
    options.width = kWidth;
    options.height = kHeight;
    // At() reads its pixels from the window's last frame after a step.
    options.keepLastFrame = true;
    return options;
  }

  SpriteRenderer* Make(const std::string& sprite, Vector3 position, float size) {
    GameObject* go = GameObject::Create(sprite);
    go->GetTransform().SetPosition(position);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->SetSprite({sprite});
    renderer->SetSize({size, size});
    return renderer;
  }

  // Window pixel (y down) of a world point.
  Pixel At(float x, float y) { return window_.LastFrame().At(static_cast<int>(225 + x * 80), static_cast<int>(400 - y * 80)); }

  // The window is built from the harness's runtime, so the harness must be declared first; it is
  // then also destroyed last.
  TestHarness harness_;
  LogCapture log_;
  SdlWindow window_{harness_.GetRuntime(), Options()};
};

TEST_F(SvgSpriteTest, DrawnWhereTheyStandFlippedAsAsked) {
  // The centre of this sprite falls on window pixel (105, 240): 225 - 1.5 * 80 and 400 - 2 * 80.
  Make("Test/Square", {-1.5f, 2, 0}, 1);
  Make("Test/LeftHalf", {0, 0, 0}, 2);
  // Same picture and size as the one above it, so swapped colours at x = -0.5 and 0.5 can only
  // come from the flip.
  Make("Test/LeftHalf", {0, -3, 0}, 2)->SetFlipX(true);
  harness_.Step();
  EXPECT_TRUE(Near(At(-1.5f, 2), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(-0.5f, 0), {0, 0, 255, 255})) << "left half";
  EXPECT_TRUE(Near(At(0.5f, 0), Pixel{52, 28, 64, 255})) << "right half shows the background";
  EXPECT_TRUE(Near(At(0.5f, -3), {0, 0, 255, 255})) << "mirrored";
  EXPECT_TRUE(Near(At(-0.5f, -3), Pixel{52, 28, 64, 255}));
}

TEST_F(SvgSpriteTest, RasterisedOncePerSizeStep) {
  SpriteRenderer* square = Make("Test/Square", {0, 0, 0}, 1);  // 80 pixels: step 91
  // Several frames at one size must still leave a single texture.
  harness_.Step(3);
  EXPECT_EQ(window_.Renderer().SvgTextureCount(), 1u);
  square->SetSize({1.1f, 1.1f});  // 88 pixels: the same step
  harness_.Step();
  EXPECT_EQ(window_.Renderer().SvgTextureCount(), 1u);
  // 240 is above the 181 step, so a second texture is made; the count of two shows that the first
  // is still held.
  square->SetSize({3, 3});  // 240 pixels: step 256
  harness_.Step();
  EXPECT_EQ(window_.Renderer().SvgTextureCount(), 2u);
  // The point is 1.2 units from the centre, inside the new half size of 1.5 but outside the
  // earlier 0.55, so it proves the larger square was drawn.
  EXPECT_TRUE(Near(At(1.2f, 1.2f), {255, 0, 0, 255}));
}

TEST_F(SvgSpriteTest, ASpriteWithoutAPictureOrOneThatDoesNotRasteriseIsItsTintLoggedOnce) {
  std::string pattern = (std::filesystem::temp_directory_path() / "svg_data_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path data = pattern;
  const std::filesystem::path previous = Application::DataPath();
  std::filesystem::create_directories(data / "Sprites" / "Tree");
  // The root tag is never closed with '>', so the size check refuses the text before anything is
  // drawn.
  std::ofstream(data / "Sprites" / "Tree" / "Broken.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  Application::SetDataPath(data);
  Make("Tree/Broken", {-1, 0, 0}, 1);
  Make("Tree/Missing", {1, 0, 0}, 1);
  // Three frames give a repeated message the chance to show up in the counts below.
  harness_.Step(3);
  // The data path is shared by the whole process, so it is put back before any expectation is
  // checked.
  Application::SetDataPath(previous);
  std::filesystem::remove_all(data);

  const auto tint = [](const char* name) {
    const Color c = SdlRenderer::SpriteTint(name);
    const auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return Pixel{b(c.r), b(c.g), b(c.b), 255};
  };
  // The tolerance is tight because a flat tint should match up to rounding.
  EXPECT_TRUE(Near(At(-1, 0), tint("Tree/Broken"), 3));
  EXPECT_TRUE(Near(At(1, 0), tint("Tree/Missing"), 3));
  std::size_t broken = 0;
  std::size_t missing = 0;
  for (const auto& e : log_.Entries()) {
    broken += e.message.find("Broken.svg does not rasterise") != std::string::npos ? 1 : 0;
    missing += e.message.find("'Tree/Missing' has no picture") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(broken, 1u);
  EXPECT_EQ(missing, 1u);
}

}  // namespace
}  // namespace engine::sdl
