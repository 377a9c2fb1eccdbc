// The shop as a player opens it from the gem counter, drawn offscreen and written as
// shop_panel.png under the build's pictures folder; every tile's title and price are drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui_test_driver.h"
#include "hud/bars/hud_bars_builder.h"
#include "shop/ui/shop_game_scene_test_world.h"
#include "shop/ui/shop_item.h"
#include "shop/ui/shop_panel_builder.h"

namespace Plumvale2::Shop {
namespace {

// The 1080 x 1920 portrait reference divided by 2.4 on both sides, so the layout keeps its
// proportions.
constexpr plumtest::PictureSize kPicture{450, 800};

using B = ShopPanelBuilder;

class ShopPanelPictureTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is built, because the window member already needs the offscreen
  // video when it is constructed.
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  // The screen size is shared by the whole process; the reference size is put back for the tests
  // that follow.
  ~ShopPanelPictureTest() override { engine::Screen::SetSize(1080, 1920); }

  void Picture(const std::string& name) {
    world.harness.Step();
    plumtest::SavePicture(window, std::filesystem::path(PLUM_PICTURE_DIR) / (name + ".png"), kPicture);
  }
  // Each text command's lines, joined by spaces.
  static std::vector<std::string> DrawnTexts() {
    std::vector<std::string> texts;
    for (const engine::DrawCommand& command : engine::DrawList::Build()) {
      if (command.kind != engine::DrawKind::Text) continue;
      std::string joined;
      // A title wrapped into "Gem" and "Pack" becomes "Gem Pack", so it can be compared with the
      // unwrapped string from the localization.
      for (const auto& run : command.runs) joined += (joined.empty() ? "" : " ") + run.text;
      texts.push_back(joined);
    }
    return texts;
  }
  static bool Drawn(const std::vector<std::string>& texts, const std::string& wanted) {
    for (const std::string& text : texts)
      if (text == wanted) return true;
    return false;
  }

  plumtest::ShopGameSceneWorld world;
  // Declared after the world because it is built from the world's runtime; it is also destroyed
  // before it.
  engine::sdl::SdlWindow window{world.harness.GetRuntime(), kPicture.WindowOptions()};
};

TEST_F(ShopPanelPictureTest, EveryTileShowsItsTitleAndPrice) {
  world.OpenGameSceneWithTheShop();
  engine::UiTestDriver ui(&world.harness);
  ASSERT_TRUE(ui.ClickButton(Hud::HudBarsBuilder::kHardCurrencyButton));
  world.Pump();
  Picture("shop_panel");

  const std::vector<std::string> texts = DrawnTexts();
  // Walks the builder's own list, so a tile added there is checked here too.
  for (const B::Tile& tile : B::GameTiles()) {
    SCOPED_TRACE(tile.itemId);
    const ShopItem* view = world.Named(B::kTilePrefix + tile.itemId)->GetComponent<ShopItem>();
    ASSERT_NE(view->Product(), nullptr);
    EXPECT_TRUE(Drawn(texts, world.localization->Get(view->Product()->ItemName))) << "the title";
    const std::string price = view->priceText->GetText();
    EXPECT_FALSE(price.empty());
    EXPECT_TRUE(Drawn(texts, price)) << "the price " << price;
  }
  // The loop compares a tile only with its own text; this literal also ties one price to the
  // store's catalogue.
  EXPECT_TRUE(Drawn(texts, "$1.99")) << "the store's price of the small pack";
}

}  // namespace
}  // namespace Plumvale2::Shop
