// The store's confirm dialog as a player sees it, drawn offscreen and written as a PNG beside the
// test binary (billing_confirm.png).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/png_test_support.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/billing/billing_confirm_overlay.h"
#include "platform/billing/local_billing_service.h"

namespace platform {
namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr float kScale = kWidth / 1080.0f;

int Row(float canvasY) { return static_cast<int>(std::lround(kHeight / 2.0f - canvasY * kScale)); }

// Dark pixels in a band of rows around `canvasY`: the glyphs of a text line.
int InkIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  int ink = 0;
  for (int y = Row(canvasY) - 10; y <= Row(canvasY) + 10; ++y)
    for (int x = 40; x < kWidth - 40; ++x)
      if (frame.At(x, y)[0] < 128) ++ink;
  return ink;
}

class BillingConfirmPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  engine::TestHarness harness;
  engine::sdl::SdlWindow window{harness.GetRuntime(), {.width = kWidth, .height = kHeight, .keepLastFrame = true}};
  engine::UiTestDriver ui{&harness};
};

TEST_F(BillingConfirmPictureTest, TheDialogNamesTheProductAndPriceAndBuys) {
  LocalBillingService store({{"hc_pack_small", true, "$1.99", "Handful of Gems"}}, true);
  std::optional<bool> answer;
  store.BuyProduct("hc_pack_small", [&](bool success, BillingFailure) { answer = success; }, 60);
  harness.Step();
  const std::filesystem::path path = std::filesystem::current_path() / "billing_confirm.png";
  ASSERT_TRUE(window.SaveLastFrame(path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto decoded = engine::test_support::DecodePng(bytes);
  EXPECT_TRUE(decoded && decoded->width == kWidth && decoded->height == kHeight);

  EXPECT_EQ(ui.ReadText("BillingTitle"), "Confirm purchase");
  EXPECT_EQ(ui.ReadText("BillingProduct"), "Handful of Gems") << "the store's title, not its id";
  EXPECT_EQ(ui.ReadText("BillingPrice"), "$1.99");
  EXPECT_EQ(ui.ReadText("BillingBuyButtonLabel"), "Buy");
  EXPECT_EQ(ui.ReadText("BillingCancelButtonLabel"), "Cancel");
  const auto& frame = window.LastFrame();
  EXPECT_LT(frame.At(8, 8)[0], 60) << "the backdrop dims the game";
  EXPECT_GT(InkIn(frame, -300 + 290), 100) << "the title is drawn";

  EXPECT_TRUE(ui.ClickButton("BillingBuyButton"));
  for (int i = 0; i < 10 && !answer; ++i) {
    harness.Step();
    store.Update(0.1);
  }
  EXPECT_EQ(answer, true);
}

}  // namespace
}  // namespace platform
