// The upgrade panel as a player sees it over the tree, drawn offscreen and written as PNGs under
// build/<preset>/pictures/: three branches with their buttons on the world canvas and the grow
// button at the tree top, the touch card with two bronze stars and the bar a fifth of the way on, in English (upgrade_panel.png) and
// in Portuguese with the quantity at x25 (upgrade_panel_pt.png).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "hud/upgrade/upgrade_ui_test_world.h"

namespace Plumvale2::GameEconomy::UI {
namespace {

using plumtest::Near;
using plumtest::Pixel;
using Builder = UpgradePanelBuilder;

constexpr plumtest::PictureSize kPicture{450, 800};
// World units to pixels: the camera shows 16 units over the picture's height.
constexpr float kPixelsPerUnit = kPicture.height / 16.0f;

// A world point seen by the main camera at the origin.
Pixel AtWorld(const engine::sdl::RgbaImage& frame, float x, float y) {
  return frame.At(static_cast<int>(std::lround(kPicture.width / 2.0f + x * kPixelsPerUnit)),
                  static_cast<int>(std::lround(kPicture.height / 2.0f - y * kPixelsPerUnit)));
}

class UpgradePanelPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  ~UpgradePanelPictureTest() override { engine::Screen::SetSize(1080, 1920); }

  void OpenWithThreeBranches(const std::string& language) {
    world.StartGame(language);
    world.SetMoney(1000);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(world.player.GrowTree());
    world.game.economy->OnUpgradeTreeFinished()();
    world.ShowTree();
    world.Open();
    // Two milestones of the touch collector, bought on the card: x25 (level 25), then x5.
    world.SetMoney(1e5);
    Tap(Builder::kMultiplierButton, 3);
    Tap(Builder::kTouchButton, 1);
    Tap(Builder::kMultiplierButton, 2);
    Tap(Builder::kTouchButton, 1);
    Tap(Builder::kMultiplierButton, 3);  // back to x1
    world.SetMoney(500);
  }

  void Tap(const char* name, int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(world.ui.ClickButton(name)) << name;
  }

  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    world.harness().Step(3);
    plumtest::SavePicture(window, std::filesystem::path(PLUM_PICTURE_DIR) / (name + ".png"), kPicture);
    return window.LastFrame();
  }

  plumtest::UpgradeUITestWorld world;
  engine::sdl::SdlWindow window{world.harness().GetRuntime(), kPicture.WindowOptions()};
};

TEST_F(UpgradePanelPictureTest, InEnglishWithThreeBranchesAndTheTouchCard) {
  OpenWithThreeBranches("en");
  const auto& frame = Picture("upgrade_panel");
  EXPECT_TRUE(Near(kPicture.At(frame, -170, -600 + 130), {250, 246, 236, 255})) << "the touch card";
  EXPECT_TRUE(Near(kPicture.At(frame, -170 + 220 + 70, -600 - 78 + 45), {76, 160, 80, 255})) << "the card's buy button";
  EXPECT_TRUE(Near(kPicture.At(frame, 350, -528 + 50), {70, 120, 190, 255})) << "the quantity button";
  for (const auto& branch : world.game.economy->GetActiveBranches()) {
    const auto p = branch->GetUpgradeButtonPosition();
    EXPECT_TRUE(Near(AtWorld(frame, p.x + 0.7f, p.y - 0.2f), {76, 160, 80, 255})) << "button of " << branch->Name();
  }
  EXPECT_EQ(world.Read(Builder::kTouchLevel), "30");
  EXPECT_NEAR(world.Card().UpgradesBar->FillAmount(), 0.2f, 1e-6f) << "from 25 to 50";
  EXPECT_EQ(world.Read("TouchUpgradeTitle"), "Swipe strength");
}

TEST_F(UpgradePanelPictureTest, InPortugueseAtTwentyFive) {
  OpenWithThreeBranches("pt");
  Tap(Builder::kMultiplierButton, 3);
  const auto& frame = Picture("upgrade_panel_pt");
  EXPECT_EQ(world.Read(Builder::kMultiplierLabel), "x25");
  EXPECT_EQ(world.Read("TouchUpgradeTitle"), "Força do toque");
  EXPECT_EQ(world.Read("UpgradeCloseLabel"), "Fechar");
  EXPECT_TRUE(Near(kPicture.At(frame, -170, -600 + 130), {250, 246, 236, 255})) << "the touch card";
}

}  // namespace
}  // namespace Plumvale2::GameEconomy::UI
