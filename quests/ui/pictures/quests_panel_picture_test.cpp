// The quest panel and the rank-up popup as a player sees them, drawn offscreen and written as PNGs
// beside the test binary: the panel with a finished, a half-done and an abbreviated quest
// (quests_panel.png), and the rank-up popup over the game (rank_up_popup.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "quests/ui/quest_ui_test_world.h"
#include "quests/ui/quests_panel.h"

namespace Plumvale2::GameQuests::UI {
namespace {

using plumtest::Near;
using plumtest::Pixel;

constexpr plumtest::PictureSize kPicture{450, 800};

// A point given in canvas units from the bottom left (1080 x 1920).
Pixel At(const engine::sdl::RgbaImage& frame, float x, float y) { return kPicture.At(frame, x - 540, y - 960); }

std::string Show(Pixel p) {
  return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

const Pixel kSky{120, 200, 250, 255};
const Pixel kBarFill{112, 178, 64, 255};
const Pixel kBarBack{214, 201, 178, 255};
const Pixel kClaim{247, 178, 40, 255};

class QuestsPanelPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  QuestsPanelPictureTest() {
    // The game below the panel: one bright sky.
    world.beforePanel = [](engine::GameObject& canvas) {
      engine::GameObject* sky = engine::GameObject::Create("Sky", &canvas);
      engine::RectTransform::Of(sky)->SetAnchors({0, 0}, {1, 1});
      engine::RectTransform::Of(sky)->SetSizeDelta({0, 0});
      sky->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(kSky[0], kSky[1], kSky[2]));
    };
  }

  const engine::sdl::RgbaImage& Picture(const std::string& file) {
    world.harness.Step();
    plumtest::SavePicture(window, std::filesystem::current_path() / file, kPicture);
    return window.LastFrame();
  }

  plumtest::QuestUiTestWorld world{plumtest::CollectRanks({{5, 10, 2000}, {10}})};
  engine::sdl::SdlWindow window{world.harness.GetRuntime(), kPicture.WindowOptions()};
};

TEST_F(QuestsPanelPictureTest, ThePanelShowsThreeCardsWithTheirProgress) {
  world.OpenGame();
  world.Collect(5);
  world.harness.StepSeconds(0.5);
  const auto& frame = Picture("quests_panel.png");
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("q2")), "5/2 K");

  EXPECT_TRUE(Near(At(frame, 900, 1000), kSky)) << "the game beside the panel " << Show(At(frame, 900, 1000));
  const Pixel panel = At(frame, 640, 1590);
  EXPECT_TRUE(panel[0] > 200 && panel[1] > 200 && panel[2] > 190) << "the panel " << Show(panel);
  // First card (1350..1500): finished, full bar, the claim button on its right.
  EXPECT_TRUE(Near(At(frame, 470, 1390), kBarFill)) << "a full bar " << Show(At(frame, 470, 1390));
  EXPECT_TRUE(Near(At(frame, 616, 1460), kClaim)) << "the claim button " << Show(At(frame, 616, 1460));
  // Second card (1188..1338): half done, no claim button.
  EXPECT_TRUE(Near(At(frame, 200, 1228), kBarFill)) << "the bar's filled half " << Show(At(frame, 200, 1228));
  EXPECT_TRUE(Near(At(frame, 470, 1228), kBarBack)) << "the bar's empty half " << Show(At(frame, 470, 1228));
  EXPECT_FALSE(Near(At(frame, 616, 1298), kClaim)) << "no claim button yet";
}

TEST_F(QuestsPanelPictureTest, TheRankUpPopupDimsTheGame) {
  world.OpenGame();
  world.Collect(2000);
  world.harness.Step();
  for (const char* id : {"q0", "q1", "q2"}) ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName(id)));
  world.Settle();
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::kClaimRankButton));
  world.harness.StepSeconds(0.5);
  const auto& frame = Picture("rank_up_popup.png");
  EXPECT_EQ(world.ui.ReadText("RankUpRankText"), "1");

  const Pixel dimmed = At(frame, 1000, 200);
  EXPECT_TRUE(Near(dimmed, {42, 70, 88, 255})) << "the sky at 35 % " << Show(dimmed);
  const Pixel panel = At(frame, 160, 960);
  EXPECT_TRUE(panel[0] > 200 && panel[1] > 200 && panel[2] > 190) << "the popup " << Show(panel);
  EXPECT_TRUE(Near(At(frame, 350, 710), kClaim)) << "the confirm button " << Show(At(frame, 350, 710));
}

}  // namespace
}  // namespace Plumvale2::GameQuests::UI
