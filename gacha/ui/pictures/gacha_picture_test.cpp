// The cut-scene "Gacha" as a player sees it, drawn offscreen and written beside the test binary:
// the phone ringing after a free draw (gacha_ringing.png) and the reveal of a newly won overseer
// (gacha_reveal.png).
#include <gtest/gtest.h>

#include "audio/fake_audio_service.h"
#include "gacha/overseers_gacha.h"
#include "gacha/ui/gacha_scene.h"
#include "overseers/ui/overseer_ui_test_world.h"
#include "overseers/ui/pictures/picture_check.h"

namespace Plumvale2::Gacha::UI {
namespace {

using plumtest::PictureCheck;

class GachaPictureTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so the offscreen driver is chosen before a world is
  // created.
  static void SetUpTestSuite() { PictureCheck::UseOffscreenDriver(); }
};

TEST_F(GachaPictureTest, ThePhoneRingsThenTheOverseerIsRevealed) {
  plumtest::OverseerUiTestWorld world;
  ServiceLocator::GameServices::RegisterService<KxAudioService::IAudioService>(
      std::make_shared<plumtest::FakeAudioService>());
  PictureCheck check(world.harness());
  // The cut-scene has to be registered before DisplayGachaCutscene asks the loader for it.
  GachaScene::Register();
  world.overseers.service->AddOverseerToken("golden_gaia", 1);
  OverseersGacha::DisplayGachaCutscene(world.loader, true, "golden_gaia");
  world.harness().Step(3);

  // The reference for the whole test: a sample near this colour means nothing is drawn there, one
  // away from it means something is.
  const PictureCheck::Pixel backdrop{26, 21, 41, 255};
  const auto& ringing = check.Picture("gacha_ringing.png");
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(ringing, -450, -800), backdrop)) << "the backdrop";
  EXPECT_FALSE(PictureCheck::Near(PictureCheck::At(ringing, 0, 120), backdrop)) << "the phone";
  // Text is checked by the amount of ink that differs from the backdrop, so the test does not
  // depend on exact glyph shapes.
  EXPECT_GT(PictureCheck::InkIn(ringing, -520, backdrop), 100) << "the tap hint";

  // The click moves the scene from the ringing phone to the reveal. Without it the checks below
  // would look at the wrong picture, so a failure here ends the test.
  ASSERT_TRUE(world.ui.ClickButton("GachaScreenButton"));
  world.harness().Step(2);
  const auto& reveal = check.Picture("gacha_reveal.png");
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(reveal, -450, -450), backdrop)) << "the backdrop";
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(reveal, -220, -700), {76, 168, 80, 255})) << "the collect button";
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(reveal, 150, 740), {232, 58, 72, 255})) << "the new tag";
  // The name and the title are looked for at their own heights, so one missing text cannot be
  // hidden by the other.
  EXPECT_GT(PictureCheck::InkIn(reveal, 220, backdrop), 100) << "the name";
  EXPECT_GT(PictureCheck::InkIn(reveal, 830, backdrop), 100) << "the title";
}

}  // namespace
}  // namespace Plumvale2::Gacha::UI
