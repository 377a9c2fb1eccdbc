// The store's confirm dialog as a player sees it, drawn offscreen and written as a PNG beside the
// test binary (billing_confirm.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/billing/billing_confirm_overlay.h"
#include "platform/billing/local_billing_service.h"

namespace platform {
namespace {

constexpr plumtest::PictureSize kPicture{450, 800};

// Dark pixels in a band of rows around `canvasY`: the glyphs of a text line.
int InkIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  return plumtest::DarkIn(frame, kPicture.Band(canvasY, 10, 40));
}

class BillingConfirmPictureTest : public ::testing::Test {
 protected:
  // Runs once before any fixture is constructed, so the offscreen driver is chosen before the
  // window member below is created.
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  // Order matters: the window and the driver are both built from the harness, so it must be
  // declared first and is destroyed last.
  engine::TestHarness harness;
  engine::sdl::SdlWindow window{harness.GetRuntime(), kPicture.WindowOptions()};
  engine::UiTestDriver ui{&harness};
};

TEST_F(BillingConfirmPictureTest, TheDialogNamesTheProductAndPriceAndBuys) {
  LocalBillingService store({{"hc_pack_small", true, "$1.99", "Handful of Gems"}}, true);
  // Empty until the result arrives, which tells "no answer yet" apart from a refused purchase.
  std::optional<bool> answer;
  store.BuyProduct("hc_pack_small", [&](bool success, BillingFailure) { answer = success; }, 60);
  harness.Step();
  ASSERT_TRUE(plumtest::SavePicture(window, std::filesystem::current_path() / "billing_confirm.png", kPicture));

  EXPECT_EQ(ui.ReadText("BillingTitle"), "Confirm purchase");
  EXPECT_EQ(ui.ReadText("BillingProduct"), "Handful of Gems") << "the store's title, not its id";
  EXPECT_EQ(ui.ReadText("BillingPrice"), "$1.99");
  EXPECT_EQ(ui.ReadText("BillingBuyButtonLabel"), "Buy");
  EXPECT_EQ(ui.ReadText("BillingCancelButtonLabel"), "Cancel");
  const auto& frame = window.LastFrame();
  EXPECT_LT(frame.At(8, 8)[0], 60) << "the backdrop dims the game";
  // The panel's offset plus the title's gives -10, the canvas height at which the title's dark
  // pixels are counted.
  EXPECT_GT(InkIn(frame, -300 + 290), 100) << "the title is drawn";

  EXPECT_TRUE(ui.ClickButton("BillingBuyButton"));
  // The click only queues the result, and store.Update delivers it. Ten rounds of 0.1 add up to 1
  // second, far below the 60-second timeout, so a timeout can't be what ends the wait.
  for (int i = 0; i < 10 && !answer; ++i) {
    harness.Step();
    store.Update(0.1);
  }
  EXPECT_EQ(answer, true);
}

}  // namespace
}  // namespace platform
