// The shop panel and its tiles on stand-in services: purchases, popups, the free draw's clock and
// what each part stops listening to when the game scene goes.
#include "shop/ui/shop_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/fake_game_economy_controller.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/text_format.h"
#include "engine/time.h"
#include "engine/ui_test_driver.h"
#include "engine/utc_clock.h"
#include "foundation/events/ui_events.h"
#include "foundation/game_services.h"
#include "localization/i_localization.h"
#include "localization/text_localize.h"
#include "shop/ui/gacha_free_shop_item.h"
#include "shop/ui/no_ads_offer_shop_item.h"
#include "shop/ui/purchase_success_popup_args.h"
#include "shop/ui/purchase_success_popup_scene.h"
#include "shop/ui/shop_button.h"
#include "shop/ui/shop_panel_builder.h"
#include "shop/ui/shop_ui_controller.h"
#include "shop/ui/shop_ui_test_world.h"
#include "startup/error_popup_args.h"
#include "startup/scene_loader.h"

namespace Plumvale2::Shop {
namespace {

using B = ShopPanelBuilder;

// A localization with two known texts, enough to tell a translated name from a raw key in the
// popup.
class Strings final : public Localization::ILocalization {
 public:
  std::string CurrentLanguage() override { return "en"; }
  void SetCurrentLanguage(const std::string&) override {}
  std::vector<std::string> Languages() const override { return {"en"}; }
  LanguageChanged::View& OnLanguageChange() override { return changed; }
  void AddLocalizationStrings(const std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>&) override {}
  std::string Get(const std::string& key) override {
    const auto found = texts.find(key);
    // An unknown key comes back in angle brackets, so a missing text shows up in a comparison
    // instead of passing as the key itself.
    return found == texts.end() ? "<" + key + ">" : found->second;
  }
  std::string GetAndFormat(const std::string& key, const std::vector<std::string>& args) override {
    // The pattern is looked up first and then filled: "You got {0}!" with "Handful of gems" gives
    // "You got Handful of gems!".
    const std::vector<engine::FormatArg> values(args.begin(), args.end());
    return engine::FormatList(engine::CultureInfo::Invariant(), Get(key), values);
  }

  std::map<std::string, std::string> texts{{"shop_item_hc_pack_small", "Handful of gems"},
                                           {"shop_purchase_success_description", "You got {0}!"}};
  LanguageChanged changed;
};

constexpr const char* kTestScene = "ShopTestScene";
const std::string kSmallPack = "hc_pack_small";
const std::string kTimeTravelHC = "time_travel_hc";
const std::string kFree = "gacha_free_video";

// The panel alone in a scene, on stand-ins, shown.
class ShopPanelTest : public ::testing::Test {
 protected:
  ShopPanelTest() {
    // The locator is shared by the whole process, so it is emptied before and after each test.
    // Otherwise a service left by one test could be picked up by the next.
    ServiceLocator::GameServices::Clear();
    // With the wall clock frozen, the free draw's countdown can be compared to the exact second.
    harness.SetWallClockFrozen(true);
    mediator->Init();
    services.shopService = shop;
    services.adsService = ads;
    services.gacha = gacha;
    services.localization = strings;
    services.sceneLoader = loader;
    services.uiMediator = mediator;
    services.remoteConfig = remote;
    services.economy = economy;
    // Counts the reminders asked for instead of scheduling any.
    services.registerFreeGachaNotification = [this] { ++notifications; };
    remote->values[GachaFreeShopItem::kDelayRemoteKey] = "3600";
    ::Shop::UI::PurchaseSuccessPopupScene::Register({loader, strings});
    engine::SceneManager::Register(ShopUIController::PURCHASE_ERROR_POPUP, [](engine::Scene&) {});
    // The lambda reads services and tiles when the scene loads, not here, so a test may change
    // them before it calls Open. It also replaces panel on each load. The null targets leave the
    // feedback effects without a counter to fly to.
    engine::SceneManager::Register(kTestScene, [this](engine::Scene& scene) {
      panel = B::Build(scene, services, nullptr, nullptr, tiles);
    });
  }
  ~ShopPanelTest() override {
    // The time scale is global, and the paused test leaves it at 0.
    engine::Time::SetTimeScale(1);
    ServiceLocator::GameServices::Clear();
  }

  // (Re)loads the scene with the panel, and shows it.
  void Open() {
    // A Single load replaces the open scenes, so a second Open stands for a restart with the
    // services kept. The two steps let the new panel be built and pass its Start before ShowShop
    // is called on it.
    loader->LoadScene(kTestScene, engine::LoadMode::Single);
    harness.Step(2);
    panel->ShowShop();
    harness.Step();
  }
  template <class T>
  T* Tile(const std::string& id) {
    // Null means that no tile has this id or that the tile lacks a component of type T.
    engine::GameObject* go = Find(B::kTilePrefix + id);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
  }
  // Searches the open scenes depth first and returns the first match, or null. It does not look at
  // the active state, so hidden objects are found too.
  static engine::GameObject* Find(const std::string& name) {
    for (engine::Scene* scene : engine::SceneManager::OpenScenes())
      for (engine::GameObject* root : scene->RootObjects())
        if (engine::GameObject* found = Below(root, name)) return found;
    return nullptr;
  }
  static engine::GameObject* Below(engine::GameObject* go, const std::string& name) {
    if (go->Name() == name) return go;
    for (engine::GameObject* child : go->Children())
      if (engine::GameObject* found = Below(child, name)) return found;
    return nullptr;
  }
  // The blocker sits beside the container, so its own flag is the one that tells.
  bool Blocked() const { return panel->touchBlocker->ActiveSelf(); }
  bool SuccessPopupOpen() const { return engine::SceneManager::IsLoaded(::Shop::UI::PurchaseSuccessPopupScene::kName); }
  bool Click(const std::string& name) { return ui.ClickButton(name); }

  engine::TestHarness harness;
  // Needs the harness declared above it, as members are built in that order.
  engine::UiTestDriver ui{&harness};
  std::shared_ptr<plumtest::PendingShopService> shop = std::make_shared<plumtest::PendingShopService>();
  std::shared_ptr<plumtest::PendingAdsService> ads = std::make_shared<plumtest::PendingAdsService>();
  std::shared_ptr<plumtest::StoredFreeGacha> gacha = std::make_shared<plumtest::StoredFreeGacha>();
  std::shared_ptr<Strings> strings = std::make_shared<Strings>();
  std::shared_ptr<SceneManagement::SceneLoader> loader = std::make_shared<SceneManagement::SceneLoader>();
  std::shared_ptr<plumtest::CountingUIMediator> mediator = std::make_shared<plumtest::CountingUIMediator>();
  std::shared_ptr<plumtest::RemoteValues> remote = std::make_shared<plumtest::RemoteValues>();
  std::shared_ptr<plumtest::FakeGameEconomyController> economy = std::make_shared<plumtest::FakeGameEconomyController>();
  ShopUIServices services;
  // A test that wants other tiles must assign them before Open.
  std::vector<B::Tile> tiles = B::GameTiles();
  // Belongs to the scene. After another Open the old pointer must not be used.
  ShopUI* panel = nullptr;
  int notifications = 0;
};

TEST_F(ShopPanelTest, ASecondPressWhileThePurchaseIsOpenStartsNothingAndTheAnswerReleasesTheTile) {
  Open();
  ASSERT_TRUE(Click(B::kBuyButtonPrefix + kSmallPack));
  // The click itself is delivered, so it returns true. It is the tile that refuses to start a
  // second purchase.
  ASSERT_TRUE(Click(B::kBuyButtonPrefix + kSmallPack));
  ASSERT_EQ(shop->purchases.size(), 1u);
  shop->Answer(false);
  EXPECT_FALSE(Tile<ShopItem>(kSmallPack)->PurchaseInProgress());
  ASSERT_TRUE(Click(B::kBuyButtonPrefix + kSmallPack));
  // The list holds the purchases still open. The answer removed the first, so 1 here is the new
  // one.
  EXPECT_EQ(shop->purchases.size(), 1u) << "the released tile buys again";
}

TEST_F(ShopPanelTest, ASuccessBlocksTouchesForOneSecondOfRealTimeEvenPausedThenShowsTheLocalizedName) {
  Open();
  // With the time scale at 0 a scaled delay would never end, so this passes only while the
  // controller waits in unscaled time.
  engine::Time::SetTimeScale(0);
  ASSERT_TRUE(Click(B::kBuyButtonPrefix + kSmallPack));
  shop->Answer(true);
  EXPECT_TRUE(Blocked());
  // 0.9 seconds is still inside the 1.0 second wait, and the 0.2 added below makes 1.1. The two
  // further steps give the popup's scene time to load.
  harness.StepSeconds(0.9);
  EXPECT_TRUE(Blocked());
  EXPECT_FALSE(SuccessPopupOpen());
  harness.StepSeconds(0.2);
  harness.Step(2);
  EXPECT_FALSE(Blocked());
  ASSERT_TRUE(SuccessPopupOpen());
  EXPECT_EQ(ui.ReadText(::Shop::UI::PurchaseSuccessPopupScene::kDescription), "You got Handful of gems!");
  ASSERT_TRUE(Click(::Shop::UI::PurchaseSuccessPopupScene::kConfirmButton));
  harness.Step();
  EXPECT_FALSE(SuccessPopupOpen());
}

// The first success comes at 0 seconds and the second at 0.5, so their waits end at 1.0 and 1.5.
// At 1.1 one is still pending and the blocker stays. At 1.6 none is left.
TEST_F(ShopPanelTest, OverlappingSuccessesKeepTheBlockerUntilTheLastWaitEnds) {
  Open();
  ASSERT_TRUE(Click(B::kBuyButtonPrefix + kSmallPack));
  ASSERT_TRUE(Click(B::kBuyButtonPrefix + std::string("hc_pack_large")));
  shop->Answer(true);
  harness.StepSeconds(0.5);
  shop->Answer(true);
  harness.StepSeconds(0.6);
  EXPECT_TRUE(Blocked()) << "the first wait is over, the second is not";
  harness.StepSeconds(0.5);
  EXPECT_FALSE(Blocked());
}

TEST_F(ShopPanelTest, AHardCurrencyPurchaseOpensNoPopup) {
  Open();
  ASSERT_TRUE(Click(B::kBuyButtonPrefix + kTimeTravelHC));
  shop->Answer(true, /*raiseTryEvent=*/false);  // the service raises no success for hard currency
  harness.StepSeconds(2);
  EXPECT_FALSE(Blocked());
  EXPECT_FALSE(SuccessPopupOpen());
  // The tile is released by the answer to its own purchase, not by the success event, which was
  // not raised here.
  EXPECT_FALSE(Tile<ShopItem>(kTimeTravelHC)->PurchaseInProgress());
}

TEST_F(ShopPanelTest, AFailureOpensTheErrorPopupWithTheShopKeysAndReleasesTheTile) {
  Open();
  ASSERT_TRUE(Click(B::kBuyButtonPrefix + kSmallPack));
  shop->Answer(false);
  // A failure has no wait, so a few frames are enough for its popup.
  harness.Step(2);
  ASSERT_TRUE(engine::SceneManager::IsLoaded(ShopUIController::PURCHASE_ERROR_POPUP));
  const auto args = loader->GetSceneArgumentsAs<Popups::ErrorPopupArgs>(ShopUIController::PURCHASE_ERROR_POPUP);
  ASSERT_NE(args, nullptr);
  // Compared with literal keys, not the controller's constants, so a change to a constant is
  // noticed.
  EXPECT_EQ(args->titleKey, "shop_purchase_error_title");
  EXPECT_EQ(args->descriptionKey, "shop_purchase_error_description");
  EXPECT_FALSE(Tile<ShopItem>(kSmallPack)->PurchaseInProgress());
}

TEST_F(ShopPanelTest, TheNoAdsTileShowsItIsBoughtAtTheGrantAndAfterARestart) {
  Open();
  auto* tile = Tile<NoAdsOfferShopItem>("no_ads");
  // While the product can be bought the label shows the store price, so its localizer must be off
  // or it could write over the price.
  EXPECT_FALSE(tile->priceTextLocalize->Enabled());
  EXPECT_EQ(tile->priceText->GetText(), "$no_ads");
  ads->SetAdsPermanentlyBlocked();
  // The first pass checks the live tile that heard the grant. Open at the end of the pass rebuilds
  // the panel, so the second checks a tile that finds the block already in place when it starts.
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch == 0 ? "at the grant" : "after a restart");
    // Fetched again on each pass, because the reload destroyed the earlier tile.
    tile = Tile<NoAdsOfferShopItem>("no_ads");
    EXPECT_TRUE(tile->priceTextLocalize->Enabled());
    EXPECT_EQ(tile->priceTextLocalize->Key(), NoAdsOfferShopItem::kAlreadyBoughtKey);
    EXPECT_FALSE(tile->buyButton->Interactable());
    tile->BuyItem();  // nothing is bound any more, and a direct call has no product to sell twice
    Open();
  }
  EXPECT_TRUE(shop->purchases.empty());
  EXPECT_EQ(ads->OnAdsPermanentlyBlocked().Count(), 0u) << "a bought tile listens to nothing";
}

TEST_F(ShopPanelTest, AfterTheSceneLoadsAgainOnlyTheNewPanelHearsThePurchaseEvents) {
  Open();
  ShopUI* first = panel;
  (void)first;
  Open();
  // The shop service outlives the scene. A count of 2 would mean the first panel's controller is
  // still subscribed, and one purchase would then open two popups.
  EXPECT_EQ(shop->trySuccess.Count(), 1u);
  EXPECT_EQ(shop->tryFail.Count(), 1u);
  EXPECT_EQ(ads->OnAdsPermanentlyBlocked().Count(), 1u) << "only the new no-ads tile listens";
  // Raised directly on the service, with no purchase behind it, so just the controller's reaction
  // is tested.
  shop->trySuccess.Invoke(kSmallPack);
  EXPECT_TRUE(Blocked());
  harness.StepSeconds(1.1);
  harness.Step(2);
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(SuccessPopupOpen());
}

TEST_F(ShopPanelTest, ATileWithAnIdOutsideTheCatalogueReportsItAndTheOthersStillBuy) {
  // The unknown id comes first, so the test also shows that its error does not stop the tile built
  // after it.
  tiles = {{B::TileKind::HardCurrency, "no_such_pack"}, {B::TileKind::HardCurrency, kSmallPack}};
  engine::LogCapture log;
  Open();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "ShopItem_no_such_pack: no product \"no_such_pack\""));
  EXPECT_FALSE(Tile<ShopItem>("no_such_pack")->buyButton->Interactable());
  ASSERT_TRUE(Click(B::kBuyButtonPrefix + kSmallPack));
  EXPECT_EQ(shop->purchases.size(), 1u);
}

// CloseShop alone sends a different event, so a count of 1 shows that the click went through
// CloseByButton, and that it told the bar once.
TEST_F(ShopPanelTest, TheCloseButtonClosesThePanelAndTellsTheBottomBar) {
  int closedBottom = 0;
  Open();
  mediator->RegisterEventCallback<UIService::Events::CloseBottomUIEvent>(
      [&closedBottom](const UIService::Events::CloseBottomUIEvent*) { ++closedBottom; });
  ASSERT_TRUE(Click(B::kCloseButton));
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(panel->gameObject()->ActiveSelf());
  EXPECT_EQ(closedBottom, 1);
}

// The free draw, over (stored time, delay, now, what the player does).
enum class Act { None, DrawSucceeds, DrawFails, HurryWatched, HurryTwice, BuyWhileWaiting };
// One row of the table below: the stored state and the player's act, then what the tile should
// show and what the services should have received.
struct FreeCase {
  const char* name;
  double storedFromNowSeconds;  // the stored last free draw, from now; NaN: never
  std::string delay;
  Act act;
  // True when the draw can be taken, false when the waiting group with its countdown is shown.
  bool ready;
  std::string countdown;  // while waiting
  // Purchases still open at the end, so a draw that was answered counts as 0.
  std::size_t purchases;
  // Videos asked for, whether or not they have been closed since.
  std::size_t videos;
  int notifications;
};

class FreeGachaTileTest : public ShopPanelTest, public ::testing::WithParamInterface<FreeCase> {};

// Sets the stored time and delay before Open, since the tile starts from them. The act follows,
// then one frame so the tile can refresh before it is read.
TEST_P(FreeGachaTileTest, FollowsTheStoredTime) {
  const FreeCase& c = GetParam();
  remote->values[GachaFreeShopItem::kDelayRemoteKey] = c.delay;
  const engine::DateTime now = engine::DateTime::UtcNow();
  // NaN leaves the stored time untouched, as for a player who has never drawn.
  if (!std::isnan(c.storedFromNowSeconds)) gacha->last = now.AddSeconds(c.storedFromNowSeconds);
  Open();
  switch (c.act) {
    case Act::None:
      break;
    case Act::DrawSucceeds:
    case Act::DrawFails:
      ASSERT_TRUE(Click(B::kBuyButtonPrefix + kFree));
      ASSERT_EQ(shop->purchases.size(), 1u);
      // The try event is held back, so no success popup or blocker takes part in these cases.
      shop->Answer(c.act == Act::DrawSucceeds, false);
      break;
    case Act::HurryWatched:
      ASSERT_TRUE(Click(B::kHurryButton));
      ads->CloseVideo(true);
      break;
    case Act::HurryTwice:
      ASSERT_TRUE(Click(B::kHurryButton));
      (void)Click(B::kHurryButton);  // not interactable while the video is open
      // Calls the tile directly, past the disabled button, so the tile's own guard must stop a
      // second video.
      Tile<GachaFreeShopItem>(kFree)->HurryTimer();
      break;
    case Act::BuyWhileWaiting:
      // The buy button belongs to the hidden group while waiting, so the call goes straight to the
      // tile, which has to refuse it.
      Tile<GachaFreeShopItem>(kFree)->BuyItem();
      break;
  }
  harness.Step();
  auto* tile = Tile<GachaFreeShopItem>(kFree);
  // Exactly one of the two groups is active at a time.
  EXPECT_EQ(tile->getUI->ActiveSelf(), c.ready);
  EXPECT_EQ(tile->AdRewardSkipUI->ActiveSelf(), !c.ready);
  if (!c.ready) {
    EXPECT_EQ(tile->countdownTimer->GetText(), c.countdown);
  }
  EXPECT_EQ(shop->purchases.size(), c.purchases);
  EXPECT_EQ(ads->placements.size(), c.videos);
  EXPECT_EQ(notifications, c.notifications);
}

// NaN is not equal to itself, so the test recognises it with isnan and not by comparison.
const double kNever = std::nan("");

// One second into a 3600 second delay leaves 3599, shown as 0:59:59. Hours are not folded into
// days, so 90000 seconds reads 25:00:00. A stored time 36000 seconds ahead would leave 39600, or
// 11 hours, but the wait is held to the full delay and reads 1:00:00. A successful draw asks for
// one reminder and a failed one for none.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeGachaTileTest,
    ::testing::Values(
        FreeCase{"NeverDrawn", kNever, "3600", Act::None, true, "", 0, 0, 0},
        FreeCase{"DelayPassed", -3601, "3600", Act::None, true, "", 0, 0, 0},
        FreeCase{"OneSecondIn", -1, "3600", Act::None, false, "0:59:59", 0, 0, 0},
        FreeCase{"TwentyFiveHoursLeft", 0, "90000", Act::None, false, "25:00:00", 0, 0, 0},
        FreeCase{"StoredInTheFuture", 36000, "3600", Act::None, false, "1:00:00", 0, 0, 0},
        FreeCase{"ADrawStartsTheFullDelay", kNever, "3600", Act::DrawSucceeds, false, "1:00:00", 0, 0, 1},
        FreeCase{"AFailedDrawStaysReady", kNever, "3600", Act::DrawFails, true, "", 0, 0, 0},
        FreeCase{"AWatchedHurryMakesItReady", -1, "3600", Act::HurryWatched, true, "", 0, 1, 0},
        FreeCase{"HurryTwiceShowsOneVideo", -1, "3600", Act::HurryTwice, false, "0:59:59", 0, 1, 0},
        FreeCase{"NoDrawWhileWaiting", -1, "3600", Act::BuyWhileWaiting, false, "0:59:59", 0, 0, 0}),
    [](const ::testing::TestParamInfo<FreeCase>& info) { return std::string(info.param.name); });

TEST_F(ShopPanelTest, ANegativeFreeDrawDelayCountsAsZeroAndIsLogged) {
  // Must be set before Open, as the panel's tile reads the delay when it starts.
  remote->values[GachaFreeShopItem::kDelayRemoteKey] = "-7200";
  engine::LogCapture log;
  Open();
  EXPECT_EQ(Tile<GachaFreeShopItem>(kFree)->DelaySeconds, 0.0f);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "free-gacha-delay is negative"));
}

TEST_F(ShopPanelTest, TheSuccessPopupClosesItsOwnSceneWithAnotherPopupOverItAndWithoutARecordClosesAtOnce) {
  Open();
  // The event alone is enough to bring up the popup, with its arguments, once the 1.0 second wait
  // is over.
  shop->trySuccess.Invoke(kSmallPack);
  harness.StepSeconds(1.1);
  harness.Step(2);
  ASSERT_TRUE(SuccessPopupOpen());
  loader->LoadScene(ShopUIController::PURCHASE_ERROR_POPUP, engine::LoadMode::Additive);
  harness.Step(2);
  // Invoked on the button itself and not through the driver, so the popup loaded over it plays no
  // part. The confirm must close the scene it belongs to, not the one loaded last.
  Find(::Shop::UI::PurchaseSuccessPopupScene::kConfirmButton)->GetComponent<engine::Button>()->onClick.Invoke();
  harness.Step();
  EXPECT_FALSE(SuccessPopupOpen());
  EXPECT_TRUE(engine::SceneManager::IsLoaded(ShopUIController::PURCHASE_ERROR_POPUP)) << "the popup on top stays";

  engine::LogCapture log;
  // Loaded without arguments, the popup has nothing to show. It must log the error and close
  // itself within these frames.
  loader->LoadScene(::Shop::UI::PurchaseSuccessPopupScene::kName, engine::LoadMode::Additive);
  harness.Step(3);
  EXPECT_FALSE(SuccessPopupOpen());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "without its PurchaseSuccessPopupArgs"));
}

TEST_F(ShopPanelTest, TheShopButtonEnablesAtTheNextCloseBottomUIEventAfterTheFirstBranchAndLetsGoWhenDestroyed) {
  engine::GameObject* go = engine::GameObject::Create("ShopButton");
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  auto* view = go->AddComponent<ShopButton>(mediator, economy);
  view->shopButtonObject = button;
  // Read before the first step, when the view has not subscribed yet, so its one listener appears
  // as before + 1 later.
  const int before = mediator->Listeners();
  harness.Step();
  EXPECT_FALSE(button->Interactable());
  // A new branch is not acted on by itself, even after a frame. The view reads it when the next
  // CloseBottomUIEvent arrives.
  economy->SetHasActiveBranch(true);
  harness.Step();
  EXPECT_FALSE(button->Interactable()) << "it waits for the bar to close";
  mediator->DispatchEvent<UIService::Events::CloseBottomUIEvent>();
  EXPECT_TRUE(button->Interactable());
  // Enabling the button neither drops the subscription nor adds another.
  EXPECT_EQ(mediator->Listeners(), before + 1);
  engine::Object::Destroy(go);
  // The destroyed object is cleaned up during this step, and its listener must go with it.
  harness.Step();
  EXPECT_EQ(mediator->Listeners(), before);
  // Nothing is asserted after this: the event just has to pass without reaching the destroyed
  // view.
  mediator->DispatchEvent<UIService::Events::CloseBottomUIEvent>();
}

}  // namespace
}  // namespace Plumvale2::Shop
