#ifdef PLUM_HAS_SDL

// A news shot with the anchor's balloon, and the intro's first balloon, drawn offscreen and
// written as PNGs under build/<preset>/pictures/ for people to look at.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "features/breaking_news/breaking_news_service.h"
#include "features/breaking_news/breaking_news_test_world.h"
#include "features/breaking_news/intro_cutscene.h"
#include "platform/stand_in/overlay_picture.h"

namespace BreakingNews {
namespace {

using plumtest::BreakingNewsTestWorld;

std::string En(const std::string& key) { return plumtest::ShippedStrings::Table("en").at(key); }

// Near-white balloon pixels and dark ink pixels in a canvas rectangle (reference units, centred).
struct Balloon {
  int paper = 0;
  int ink = 0;
};
Balloon Look(const platform::OverlayPicture& picture, engine::Vector2 centre, engine::Vector2 size) {
  constexpr float kScale = platform::OverlayPicture::kWidth / 1080.0f;
  const auto& frame = picture.Frame();
  Balloon b;
  const int x0 = static_cast<int>(frame.width / 2.0f + (centre.x - size.x / 2) * kScale);
  const int x1 = static_cast<int>(frame.width / 2.0f + (centre.x + size.x / 2) * kScale);
  const int y0 = static_cast<int>(frame.height / 2.0f - (centre.y + size.y / 2) * kScale);
  const int y1 = static_cast<int>(frame.height / 2.0f - (centre.y - size.y / 2) * kScale);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = frame.At(x, y);
      if (p[0] > 240 && p[1] > 240 && p[2] > 230) ++b.paper;
      if (p[0] < 90 && p[1] < 90 && p[2] < 110) ++b.ink;
    }
  return b;
}

class BreakingNewsPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::OverlayPicture::UseOffscreenDriver(); }

  BreakingNewsTestWorld world;
  platform::OverlayPicture picture{world.harness};
};

TEST_F(BreakingNewsPictureTest, ANewsShotShowsTheTelevisionAndTheAnchorsBalloon) {
  BreakingNewsService service(nullptr, world.loader, BreakingNewsLocationsConfig{});
  service.ShowBreakingNews(BreakingNewsTestWorld::Shipped("Tier1_Stage1"));
  ASSERT_TRUE(world.StepUntil([&] { return world.Balloon("Anchor") == En("news_t1_s1_01"); }));
  ASSERT_FALSE(picture.Save("breaking_news_shot").empty());
  // The anchor's balloon: (-160, -40) in the studio, balloon 290 right and 230 up, 460 x 200.
  const Balloon balloon = Look(picture, {130, 380}, {440, 180});
  EXPECT_GT(balloon.paper, 8000) << "the balloon";
  EXPECT_GT(balloon.ink, 300) << "its text";
  // The television's frame beside the screen, and the red banner.
  const auto frame = picture.Frame().At(picture.Frame().width / 2 - 245, picture.Frame().height / 2 - 80);
  EXPECT_NEAR(frame[0], 58, 12);
  const auto banner = picture.Frame().At(picture.Frame().width / 2 + 100, picture.Frame().height / 2 + 65);
  EXPECT_GT(banner[0], 150);
  EXPECT_LT(banner[1], 80);
  EXPECT_EQ(world.ui.ReadText("BreakingNewsSkipLabel"), "Skip");
}

TEST_F(BreakingNewsPictureTest, TheIntroShowsTheFarmersFirstBalloon) {
  IntroCutsceneObjects objects;
  engine::SceneManager::Register("IntroPictureScene", [&objects](engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateObject("IntroCanvas");
    canvas->AddComponent<engine::Canvas>();
    objects = BuildIntroCutscene(scene, *canvas);
  });
  world.loader->LoadScene("IntroPictureScene", engine::LoadMode::Single);
  world.harness.Step(2);
  objects.cutsceneAnimator->SetTrigger("Intro");
  ASSERT_TRUE(world.StepUntil([&] { return world.Balloon("Farmer") == En("intro_01"); }));
  ASSERT_FALSE(picture.Save("intro_balloon").empty());
  // The farmer at (-220, -160), balloon 240 right and 300 up.
  const Balloon balloon = Look(picture, {20, 140}, {440, 180});
  EXPECT_GT(balloon.paper, 8000);
  EXPECT_GT(balloon.ink, 300);
}

}  // namespace
}  // namespace BreakingNews

#endif  // PLUM_HAS_SDL
