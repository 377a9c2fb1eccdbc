// The fame phone as a player sees it on the bottom bar, drawn offscreen and written beside the
// test binary: fame_phone.png (250 points: two calls, the next half filled) and
// fame_phone_empty.png (40 points: no call, greyed, the bar at 40%).
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "gacha/ui/phone_ui.h"
#include "gacha/ui/phone_ui_builder.h"
#include "overseers/ui/overseer_ui_test_world.h"
#include "overseers/ui/pictures/picture_check.h"
#include "storage/fake_credits.h"

namespace Plumvale2::FamePhone::UI {
namespace {

using plumtest::PictureCheck;

TEST(PhonePictureTest, TwoCallsThenNone) {
  PictureCheck::UseOffscreenDriver();
  plumtest::OverseerUiTestWorld world;
  auto credits = std::make_shared<plumtest::FakeCredits>();
  // The credits must be registered and filled before the scene loads, since the phone looks its
  // services up at start.
  ServiceLocator::GameServices::RegisterService<KorvixGames::ICredits>(credits);
  credits->SetCredits(PhoneUI::kFameCredit, 250, "test");
  PictureCheck check(world.harness());
  engine::SceneManager::Register("PhonePicture", [](engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateObject("PhoneCanvas");
    canvas->AddComponent<engine::Canvas>();
    PhoneUIBuilder::Build(*canvas, {0, 0});
  });
  // Loaded additively, so what the test world already has open stays loaded.
  world.loader->LoadScene("PhonePicture", engine::LoadMode::Additive);
  world.harness().Step(3);
  EXPECT_EQ(world.ui.ReadText(PhoneUIBuilder::kCallsText), "2");

  // These two must match the colours PhoneUIBuilder gives the bar and its fill; a change there has
  // to be repeated here.
  const PictureCheck::Pixel fill{240, 160, 40, 255};
  const PictureCheck::Pixel emptyBar{210, 196, 170, 255};
  const auto& two = check.Picture("fame_phone.png");
  // The bar is 160 wide around x = 0, so at 250 points its fill ends at 0: -40 lies inside it and
  // 40 outside.
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(two, -40, -70), fill)) << "the bar's filled half";
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(two, 40, -70), emptyBar)) << "the bar's empty half";
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(two, 66, 90), {200, 60, 60, 255}, 40)) << "the calls badge";
  // Two far points of equal colour show that the background is plain, which lets the next check
  // use one of them as its reference.
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(two, -400, -400), PictureCheck::At(two, 400, 700)))
      << "nothing else drawn";
  EXPECT_FALSE(PictureCheck::Near(PictureCheck::At(two, -400, -400), PictureCheck::At(two, 0, 30))) << "the phone";

  credits->SetCredits(PhoneUI::kFameCredit, 40, "test");
  // Read without a step in between: the count follows the credit change at once.
  EXPECT_EQ(world.ui.ReadText(PhoneUIBuilder::kCallsText), "0");
  const auto& none = check.Picture("fame_phone_empty.png");
  // 40% of 160 is 64, so the fill ends at -80 + 64 = -16; -60 is coloured and the bar's centre is
  // not.
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(none, -60, -70), fill)) << "40% filled";
  EXPECT_TRUE(PictureCheck::Near(PictureCheck::At(none, 0, -70), emptyBar));
}

}  // namespace
}  // namespace Plumvale2::FamePhone::UI
