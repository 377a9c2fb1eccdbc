// The QA panel over the game scene, drawn offscreen and written as PNGs under the build's pictures
// folder: the floating button over the game (qa_button.png), the category list (qa_panel.png) and
// the "Currency" page (qa_currency.png) and the snapshot slots of "database" (qa_snapshots.png).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/png_test_support.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui_test_driver.h"
#include "platform/url_opener.h"
#include "qa/commands/game_qa_commands.h"
#include "qa/debug_console.h"
#include "qa/qa_tools_host.h"
#include "startup/game_scene/game_scene_test_world.h"

namespace Plumvale2::QATool {
namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;

class QAPanelPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  ~QAPanelPictureTest() override {
    engine::Screen::SetSize(1080, 1920);
    engine::Application::SetDevelopmentBuild(std::nullopt);
  }

  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    world.harness.Step();
    const std::filesystem::path folder = PLUM_PICTURE_DIR;
    std::filesystem::create_directories(folder);
    const auto path = folder / (name + ".png");
    EXPECT_TRUE(window.SaveLastFrame(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto decoded = engine::test_support::DecodePng(bytes);
    EXPECT_TRUE(decoded && decoded->width == kWidth && decoded->height == kHeight) << path;
    return window.LastFrame();
  }

  plumtest::GameSceneTestWorld world;
  engine::sdl::SdlWindow window{world.harness.GetRuntime(), {.width = kWidth, .height = kHeight, .keepLastFrame = true}};
};

TEST_F(QAPanelPictureTest, TheButtonFloatsOverTheGameAndOpensThePanelAboveIt) {
  engine::Application::SetDevelopmentBuild(true);
  world.OpenGameSceneAfterTheIntro();
  auto* host = StartQATools(std::make_shared<QAToolsPanel::DebugConsole>(),
                            std::make_shared<platform::UrlOpener>(platform::UrlOpener::Mode::Record));
  ASSERT_NE(host, nullptr);
  world.harness.Step(3);

  const auto* button = engine::GameObject::Find(QAToolsPanel::QAToolsHost::kButtonName);
  ASSERT_NE(button, nullptr);
  const engine::Vector2 centre = engine::RectTransform::Of(const_cast<engine::GameObject*>(button))->ScreenCenter();
  const auto& atRest = Picture("qa_button");
  // The button's orange, where the game shows no such colour (y is down in the picture).
  const auto pixel = atRest.At(static_cast<int>(centre.x) - 20, kHeight - static_cast<int>(centre.y) - 20);
  EXPECT_GT(pixel[0], 200);
  EXPECT_LT(pixel[2], 120);

  engine::UiTestDriver ui(&world.harness);
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  const auto& list = Picture("qa_panel");
  // The panel's dark backdrop covers the game.
  const auto backdrop = list.At(kWidth / 2, kHeight - 20);
  EXPECT_LT(backdrop[0], 60);
  EXPECT_LT(backdrop[1], 60);

  ASSERT_TRUE(ui.ClickButton("QACategory_Currency"));
  const auto& currency = Picture("qa_currency");
  // "x 10" sits first, at the top left, in its declared lilac (0.9, 0.6, 0.9).
  const auto* first = engine::GameObject::Find("x 10");
  ASSERT_NE(first, nullptr);
  const engine::Vector2 at = engine::RectTransform::Of(const_cast<engine::GameObject*>(first))->ScreenCenter();
  const auto lilac = currency.At(static_cast<int>(at.x) - 60, kHeight - static_cast<int>(at.y) - 8);
  EXPECT_NEAR(lilac[0], 230, 12);
  EXPECT_NEAR(lilac[1], 153, 12);
  EXPECT_NEAR(lilac[2], 230, 12);

  ASSERT_TRUE(ui.ClickButton("QAToolsBack"));
  ASSERT_TRUE(ui.ClickButton("QACategory_database"));
  world.harness.StepSeconds(0.1);  // the slot labels refresh every 0.03 s
  const auto& snapshots = Picture("qa_snapshots");
  // The slot labels keep to their cells: the button beside the first one shows its own red
  // (1, 0.46, 0.46) right up to its edge.
  const auto* wipe = engine::GameObject::Find("clear All Persistent Data");
  ASSERT_NE(wipe, nullptr);
  auto* wipeRect = engine::RectTransform::Of(const_cast<engine::GameObject*>(wipe));
  const engine::Vector2 wipeAt = wipeRect->ScreenCenter();
  const int rightEdge = static_cast<int>(wipeAt.x + wipeRect->Size().x * kWidth / 1080 / 2) - 4;
  const auto red = snapshots.At(rightEdge, kHeight - static_cast<int>(wipeAt.y) - 20);
  EXPECT_NEAR(red[0], 255, 12);
  EXPECT_NEAR(red[1], 117, 12);
  EXPECT_NEAR(red[2], 117, 12);
}

}  // namespace
}  // namespace Plumvale2::QATool
