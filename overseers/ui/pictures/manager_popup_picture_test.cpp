// "ManagerPopup" as a player sees it, drawn offscreen and written beside the test binary as
// manager_popup.png (a legendary overseer at level 5, its star next, short of one orange) and manager_popup_pt.png
// (the same in Portuguese, at its highest level).
#include <gtest/gtest.h>

#include "overseers/ui/manager_popup_scene.h"
#include "overseers/ui/overseer_level_up_popup.h"
#include "overseers/ui/overseer_level_up_scene_arguments.h"
#include "overseers/ui/overseer_ui_test_world.h"
#include "overseers/ui/pictures/picture_check.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {
namespace {

using plumtest::PictureCheck;

const PictureCheck::Pixel kPanel{252, 244, 226, 255};

// Each test creates its own world in its body because the language is a constructor argument.
class ManagerPopupPictureTest : public ::testing::Test {
 protected:
  // Runs once before the first test, and so before a PictureCheck opens its window.
  static void SetUpTestSuite() { PictureCheck::UseOffscreenDriver(); }

  // Everything is set up before the scene opens, so the popup's first drawing already shows it.
  // The level is written straight into the DAO, which skips the level-up and its cost.
  void Open(plumtest::OverseerUiTestWorld& world, int level) {
    ManagerPopupScene::Register();
    world.overseers.service->AddOverseerToken("golden_gaia", 12);
    world.overseers.Overseer("golden_gaia").GetDAO().Level = level;
    world.Fruit("Fruit_Apple", 1500);
    world.Fruit("Fruit_Orange", 1);
    world.Open(OverseerLevelUpPopup::kSceneName, std::make_shared<OverseerLevelUpSceneArguments>("golden_gaia"));
  }
};

// Level 5 is the last level before the first star, which is why the bar is full and the state line
// promises a star.
TEST_F(ManagerPopupPictureTest, AnOverseerOneLevelFromItsFirstStar) {
  plumtest::OverseerUiTestWorld world;
  // Declared after the world so that its window is destroyed first, while the runtime it was made
  // from still exists.
  PictureCheck check(world.harness());
  Open(world, 5);
  EXPECT_EQ(world.ui.ReadText("ManagerPopupStateLabel"), "Next level earns a star!");
  const auto& frame = check.Picture("manager_popup.png");
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(frame, -440, -545), kPanel)) << "the panel";
  // One orange of two: the button is off, drawn dimmed.
  const auto button = PictureCheck::At(frame, -250, -660);
  EXPECT_TRUE(PictureCheck::Near(button, {155, 190, 145, 255}, 30)) << "the level-up button, off";
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(frame, -330, -90), {255, 190, 40, 255})) << "the full star bar";
  // Index 0 is the red channel; the point near the top left corner lies outside the panel.
  EXPECT_LT(PictureCheck::At(frame, -530, 900)[0], 60) << "the game dimmed behind the backdrop";
  // InkIn counts the pixels that stand out from the panel colour, so a lower bound proves that
  // text was drawn without fixing the shape of its letters.
  EXPECT_GT(PictureCheck::InkIn(frame, 740, kPanel, 380), 100) << "the title";
  EXPECT_GT(PictureCheck::InkIn(frame, -190, kPanel), 100) << "the state line";
  EXPECT_GT(PictureCheck::InkIn(frame, -455, kPanel), 40) << "the cost amounts";
}

TEST_F(ManagerPopupPictureTest, InPortugueseAtItsHighestLevel) {
  // nullopt passes no configs of the test's own, as in the first test, so the worlds differ only
  // in language.
  plumtest::OverseerUiTestWorld world(std::nullopt, engine::SystemLanguage::Portuguese);
  PictureCheck check(world.harness());
  Open(world, 80);
  EXPECT_EQ(world.ui.ReadText("ManagerPopupStateLabel"), "Nível máximo");
  EXPECT_EQ(world.ui.ReadText("ManagerPopupLevelLabel"), "Nível");
  // nullopt means that no such text is found, which is not the same as an empty label.
  EXPECT_EQ(world.ui.ReadText("ManagerPopupLevelUpButtonLabel"), std::nullopt) << "no level-up at the top level";
  const auto& frame = check.Picture("manager_popup_pt.png");
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(frame, -440, -420), kPanel)) << "no cost row at the top level";
  EXPECT_GT(PictureCheck::InkIn(frame, -190, kPanel), 100) << "the state line";
}

}  // namespace
}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
