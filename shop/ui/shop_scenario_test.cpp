// A player on the game scene opens the shop from the bottom bar and from the gem counter, buys a
// pack of gems and takes the free draw, with the real shop service over the local store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/scene_manager.h"
#include "engine/ui_test_driver.h"
#include "gacha/overseers_gacha.h"
#include "hud/bars/hud_bars_builder.h"
#include "shop/ui/shop_game_scene_test_world.h"
#include "shop/ui/shop_item.h"
#include "shop/ui/shop_panel_builder.h"

namespace Plumvale2::Shop {
namespace {

using B = ShopPanelBuilder;
using Hud::HudBarsBuilder;

// Both amounts are copies of configured values, so a change to either data file has to be repeated
// here.
constexpr double kSmallPackHC = 100;  // hc_pack_small, data/Configs/Shop/HardCurrencyPresets
constexpr double kStartingHC = 0;     // data/CreditConfig.json

// Runs on one world whose game scene is open, shop included, before the test body starts. The test
// is a single story: each step relies on the state the one before it left.
class ShopScenarioTest : public ::testing::Test {
 protected:
  ShopScenarioTest() { world.OpenGameSceneWithTheShop(); }

  void Pump(int frames = 6) { world.Pump(frames); }
  // A missing container counts as not shown. The hierarchy check also gives false when a parent of
  // the container is inactive.
  bool ShopShown() const {
    engine::GameObject* container = world.Named(B::kContainer);
    return container != nullptr && container->ActiveInHierarchy();
  }
  double HC() const { return world.wallet->GetCreditValue("HC"); }

  plumtest::ShopGameSceneWorld world;
  // Members are built in declaration order, so the driver and the two references below need the
  // world above them.
  engine::UiTestDriver ui{&world.harness};
  std::shared_ptr<Gacha::OverseersGacha>& gacha = world.gacha;
  std::shared_ptr<platform::LocalBillingService>& billing = world.billing;
};

TEST_F(ShopScenarioTest, TheShopOpensFromTheBarAndTheCounterAndSellsAPackAndAFreeDraw) {
  ASSERT_FALSE(ShopShown());
  engine::Button* barButton = world.Named(HudBarsBuilder::kShopButton)->GetComponent<engine::Button>();
  EXPECT_FALSE(barButton->Interactable()) << "a new player has no branch yet";
  ASSERT_TRUE(ui.ClickButton(HudBarsBuilder::kHardCurrencyButton));
  Pump();
  ASSERT_TRUE(ShopShown()) << "the gem counter opens the shop";
  plumtest::PanelPlayer player(world);
  ASSERT_TRUE(player.GrowTree());  // the first branch, with the starting money
  Pump();
  ASSERT_TRUE(world.economy->HasActiveBranch());
  // Having a branch is not enough by itself: the bar button changes at CloseBottomUIEvent, which
  // the shop's close button sends through CloseByButton in the next step.
  EXPECT_FALSE(barButton->Interactable()) << "until the bar closes";
  ASSERT_TRUE(ui.ClickButton(B::kCloseButton));
  Pump();
  ASSERT_FALSE(ShopShown());
  world.harness.StepSeconds(1);  // the bar's click lock
  ASSERT_TRUE(ui.ClickButton(HudBarsBuilder::kShopButton));
  Pump();
  ASSERT_TRUE(ShopShown()) << "and so does the bottom bar";
  EXPECT_EQ(ui.ReadText(B::kTitlePrefix + std::string("hc_pack_small")), "Handful of Gems");

  ASSERT_EQ(HC(), kStartingHC);
  ASSERT_TRUE(ui.ClickButton(B::kBuyButtonPrefix + std::string("hc_pack_small")));
  auto* tile = world.Named(B::kTilePrefix + std::string("hc_pack_small"))->GetComponent<ShopItem>();
  // Checked before any frame runs: the tile is held from the click until the store dialog is
  // answered.
  EXPECT_TRUE(tile->PurchaseInProgress());
  Pump();
  ASSERT_EQ(billing->DialogProduct(), "hc_pack_small") << "the store asks the player";
  billing->AnswerDialog(true);
  Pump();
  EXPECT_FALSE(tile->PurchaseInProgress());
  EXPECT_EQ(HC(), kStartingHC + kSmallPackHC);
  // The controller waits 1.0 second before it opens the success popup, so 1.2 seconds passes it
  // and the pump lets the popup's scene load.
  world.harness.StepSeconds(1.2);
  Pump();
  EXPECT_TRUE(engine::SceneManager::IsLoaded("PurchaseSuccessPopup"));

  // Taken before the click, so a draw stored at the same instant still passes the >= below.
  const engine::DateTime before = engine::DateTime::UtcNow();
  ASSERT_TRUE(ui.ClickButton(B::kBuyButtonPrefix + std::string("gacha_free_video")));
  Pump();
  EXPECT_EQ(HC(), kStartingHC + kSmallPackHC) << "the free draw costs nothing";
  EXPECT_GE(gacha->LastFreeGachaGet(), before);
  EXPECT_TRUE(engine::SceneManager::IsLoaded(Gacha::OverseersGacha::kGachaSceneName));
  // Any time under an hour passes, such as 0:59:59. A missing label reads as an empty text and
  // fails the comparison.
  EXPECT_EQ(ui.ReadText(B::kFreeCountdown).value_or("").substr(0, 2), "0:") << "the countdown runs";
}

}  // namespace
}  // namespace Plumvale2::Shop
