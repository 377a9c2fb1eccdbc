// The overseer collection and "ManagerAssignPopup" as a player sees them, drawn offscreen and
// written beside the test binary: overseer_collection.png (four overseers won, one with a level
// up at hand, eight still locked) and manager_assign_popup.png (the first tier's choice, its own
// overseer first, another on the second tier, one card chosen).
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "overseers/ui/manager_assign_popup_scene.h"
#include "overseers/ui/overseer_assign_scene_arguments.h"
#include "overseers/ui/overseer_assign_button.h"
#include "overseers/ui/overseer_screen_builder.h"
#include "overseers/ui/overseer_screen_ui.h"
#include "overseers/ui/overseer_ui_test_world.h"
#include "overseers/ui/pictures/picture_check.h"

namespace Plumvale2::OverseerService::UI {
namespace {

using plumtest::PictureCheck;

// The colours expected behind or around the content: the collection's ground, the popup's panel
// and the border of a chosen card. Near allows a small difference, and InkIn measures against the
// first two.
const PictureCheck::Pixel kScreenColor{246, 236, 214, 255};
const PictureCheck::Pixel kPanel{252, 244, 226, 255};
const PictureCheck::Pixel kOutline{255, 186, 30, 255};

// The world is a member here, and the test framework creates a new fixture object for each test,
// so what one test wins or equips does not reach the other.
class OverseerScreensPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { PictureCheck::UseOffscreenDriver(); }

  void Win() {
    for (const char* id : {"golden_gaia", "sprout_sam", "orchard_olive", "picker_pam"})
      world.overseers.service->AddOverseerToken(id, 3);
  }

  plumtest::OverseerUiTestWorld world;
};

TEST_F(OverseerScreensPictureTest, TheCollectionWithFourOverseersWon) {
  // A local of the test body, so its window closes before the fixture's world is destroyed.
  PictureCheck check(world.harness());
  Win();
  // Plenty of both fruits, so that the cost does not stand in the way of the level-up the picture
  // is meant to show.
  world.Fruit("Fruit_Apple", 5000);
  world.Fruit("Fruit_Orange", 5000);
  OverseerScreenUI* screen = nullptr;
  // The collection is built on a canvas of its own in a small scene. The callback hands the screen
  // out through the captured pointer, which stays null until the scene has been built; the
  // assertion below depends on that.
  engine::SceneManager::Register("CollectionPicture", [&screen](engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateObject("CollectionCanvas");
    canvas->AddComponent<engine::Canvas>();
    screen = OverseerScreenBuilder::Build(*canvas);
  });
  world.loader->LoadScene("CollectionPicture", engine::LoadMode::Additive);
  world.harness().Step(2);
  ASSERT_NE(screen, nullptr);
  // Shown only after the scene has had its first frames; two more pass before the texts and the
  // picture are checked.
  screen->Show();
  world.harness().Step(2);
  EXPECT_EQ(world.ui.ReadText(OverseerScreenBuilder::kTitle), "Managers");
  const auto& frame = check.Picture("overseer_collection.png");
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(frame, 0, -900), kScreenColor)) << "the screen's ground";
  EXPECT_GT(PictureCheck::InkIn(frame, 715, kScreenColor), 100) << "the title";
  // A row of cards covers far more of the band than a line of text, hence 400 here against 100 for
  // the title.
  EXPECT_GT(PictureCheck::InkIn(frame, 600, kScreenColor), 400) << "the row of won overseers";
  EXPECT_GT(PictureCheck::InkIn(frame, 100, kScreenColor), 400) << "the locked ones";
}

// Tiers count from 0: sprout_sam holds the first one, for which the popup opens, and orchard_olive
// the second. Both are equipped before the scene opens, so its cards are built from the finished
// allocation.
TEST_F(OverseerScreensPictureTest, TheAssignPopupOfTheFirstTier) {
  PictureCheck check(world.harness());
  Win();
  AssignPopup::ManagerAssignPopupScene::Register();
  auto allocation = world.overseers.service->OverseerTreeAllocation();
  allocation->EquipOverseer("sprout_sam", 0);
  allocation->EquipOverseer("orchard_olive", 1);
  world.Open(AssignPopup::OverseerAssignButton::kSceneName, std::make_shared<AssignPopup::OverseerAssignSceneArguments>(0));
  // ASSERT, since the outline checked at the end appears only if this click reached the card; the
  // step lets the choice be drawn.
  ASSERT_TRUE(world.ui.ClickButton("AssignCard_golden_gaia"));
  world.harness().Step();
  EXPECT_EQ(world.ui.ReadText(AssignPopup::ManagerAssignPopupScene::kTitle), "Assign a manager");
  const auto& frame = check.Picture("manager_assign_popup.png");
  EXPECT_LT(PictureCheck::At(frame, -530, 900)[0], 60) << "the game dimmed behind the backdrop";
  EXPECT_GT(PictureCheck::InkIn(frame, 740, kPanel, 380), 100) << "the title";
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(frame, 360, 367), kOutline)) << "the chosen card's outline";
}

}  // namespace
}  // namespace Plumvale2::OverseerService::UI
