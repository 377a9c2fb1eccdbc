/*
 * Drives the landmarks panel inside a test world, pressing buttons and reading texts by object
 * name, then checks balances, animator triggers and stored rows. Most tests go through the world's
 * own wallet and landmarks service; HeldLandmarksService stands in where a test has to choose the
 * moment of the answer or the total. Services and ads are put in place before OpenScreens, because
 * the panel looks them up when it starts. The quest rank is shared by the whole process, so the
 * fixture resets it.
 */
#include "features/ui/landmarks_ui.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log_capture.h"
#include "engine/sprite_renderer.h"
#include "features/landmark_drm.h"
#include "features/ui/feature_screens_builder.h"
#include "features/ui/features_ui_test_world.h"
#include "features/ui/landmark_graphics_item.h"
#include "features/ui/landmarks_ui_controller.h"
#include "foundation/events/ui_events.h"
#include "quests/quests_rank_scriptable_object.h"
#include "storage/credits_dao.h"

namespace Plumvale2::Landmarks::UI {
namespace {

using B = FeaturesUI::FeatureScreensBuilder;
using plumtest::FeaturesUiTestWorld;
using plumtest::LastTrigger;
using plumtest::Part;
using plumtest::Pressable;

engine::GameObject* Named(const std::string& name) { return FeaturesUiTestWorld::Named(name); }

std::string BuyButton(const std::string& landmark) { return B::kLandmarkBuyButtonPrefix + landmark; }
std::string Title(const std::string& landmark) { return B::kLandmarkTitlePrefix + landmark; }

// The text of the row's n-th fruit cell (from 1), or nullopt when the cell is hidden.
std::optional<std::string> CellText(const std::string& landmark, int cell) {
  engine::GameObject* row = Named(B::kLandmarkRowPrefix + landmark);
  if (!row) return std::nullopt;
  for (engine::GameObject* group : row->Children()) {
    if (group->Name() != "LandmarkFruitCosts_" + landmark) continue;
    // A hidden group counts as every cell hidden, whatever the cells' own flags say.
    if (!group->ActiveSelf()) return std::nullopt;
    for (engine::GameObject* c : group->Children()) {
      if (c->Name() != "LandmarkFruitCostCell" + std::to_string(cell) || !c->ActiveSelf()) continue;
      for (engine::GameObject* part : c->Children())
        if (part->Name() == "FruitCostText") return part->GetComponent<engine::Text>()->GetText();
    }
  }
  return std::nullopt;
}

class LandmarksUITest : public ::testing::Test {
 protected:
  // Without this reset, a rank set by one test would unlock rows in the next.
  ~LandmarksUITest() override { Quests::Persistence::QuestsRankScriptableObject::Shared()->RankLevel = 0; }
  void Open(int rank = 0) {
    // Set before the screens open, since the rows take their first lock from this rank as they are
    // built.
    Quests::Persistence::QuestsRankScriptableObject::Shared()->RankLevel = rank;
    world.StartAndOpen();
    Show();
  }
  void Show() {
    world.screens.landmarksPanel->Show();
    world.harness.Step();
  }
  double Balance(const std::string& credit) const { return world.wallet->GetCreditValue(credit); }

  FeaturesUiTestWorld world;
};

TEST_F(LandmarksUITest, RowsFollowTheUnlockRankAndShowTheFirstLevelBeforeAnyIsBought) {
  // Rank 2 lies between two rows: Pool is already open and Mansion waits for rank 3.
  Open(2);
  // Rows in unlock-rank order.
  std::vector<std::string> order;
  for (engine::GameObject* row : Named(B::kLandmarksItems)->Children()) order.push_back(row->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"LandmarkRow_Blimp", "LandmarkRow_Statue", "LandmarkRow_Pool",
                                             "LandmarkRow_Mansion", "LandmarkRow_Station", "LandmarkRow_Tower",
                                             "LandmarkRow_Castle", "LandmarkRow_Yacht", "LandmarkRow_Mountain"}));
  EXPECT_EQ(world.ui.ReadText(Title("Blimp")), "Blimp");
  EXPECT_EQ(world.ui.ReadText(Title("Pool")), "Pool");
  EXPECT_EQ(world.ui.ReadText(Title("Mansion")), "Unlocks at rank 3");
  EXPECT_TRUE(Pressable(BuyButton("Pool")));
  EXPECT_FALSE(Pressable(BuyButton("Mansion")));
  // Nothing is bought yet, so the picture is that of level 1 while the bar stays at level 0.
  EXPECT_EQ(Part<engine::Image>("LandmarkImage_Blimp")->GetSprite().name, "Landmarks/Blimp_1");
  EXPECT_EQ(LastTrigger("LandmarkLevelBar_Blimp"), "Level_0");
  EXPECT_EQ(world.ui.ReadText(B::kLandmarkBuyTextPrefix + std::string("Blimp")), "5.00 K");

  // The rank-up reaches every row.
  Quests::Persistence::QuestsRankScriptableObject::Shared()->RankLevel = 3;
  // The handler takes nothing from the event and reads the stored rank, which is why the rank is
  // set first.
  world.mediator->DispatchEvent<UIService::Events::TreeRankUpUIEvent>();
  EXPECT_EQ(world.ui.ReadText(Title("Mansion")), "Mansion");
  EXPECT_TRUE(Pressable(BuyButton("Mansion")));
  EXPECT_FALSE(Pressable(BuyButton("Tower")));
  // The QA tools' rank.
  world.screens.landmarksPanel->RefreshAllEntries(10);
  EXPECT_TRUE(Pressable(BuyButton("Mountain")));
}

TEST_F(LandmarksUITest, FruitCellsShowOwnedAgainstNeededAndHideWhenUnused) {
  world.StartGame();
  // The first Blimp level needs 10 apples, so 4 is short and 12, set later, is enough.
  world.wallet->SetCredits("Fruit_Apple", 4, "test");
  world.OpenScreens();
  Show();
  EXPECT_EQ(CellText("Blimp", 1), "<color=#DB2929FF>4</color>/10") << "short: the shortage colour";
  EXPECT_EQ(CellText("Blimp", 2), std::nullopt);
  // No refresh or reopening follows, so the new text can only come from the cell listening to the
  // wallet.
  world.wallet->SetCredits("Fruit_Apple", 12, "test");
  EXPECT_EQ(CellText("Blimp", 1), "12/10") << "the cell follows the wallet";
}

TEST_F(LandmarksUITest, ADoubleTapBuysOneLevelDebitedExactlyAndSavedWithTheWallet) {
  world.StartGame();
  // Enough for the first two levels: a second purchase would go through.
  world.wallet->SetCredits("SC", 20000, "test");
  // The first level takes 10 apples and leaves 20, which still covers the 15 of the second.
  world.wallet->SetCredits("Fruit_Apple", 30, "test");
  world.OpenScreens();
  Show();
  const int total = world.landmarks->GetTotalLandmarksLevels();
  EXPECT_EQ(world.ui.ReadText(B::kLandmarksProgressText), "0/" + std::to_string(total));
  EXPECT_TRUE(world.ui.ClickButton(BuyButton("Blimp")));
  // The service has answered within the first click, and the close event has hidden the panel
  // before this press.
  EXPECT_FALSE(world.ui.ClickButton(BuyButton("Blimp"))) << "the panel closed on the purchase";
  world.harness.Step();
  EXPECT_EQ(Balance("SC"), 15000);
  EXPECT_EQ(Balance("Fruit_Apple"), 20);
  EXPECT_FALSE(world.screens.landmarksPanel->IsOpen());
  Show();
  EXPECT_EQ(world.ui.ReadText(B::kLandmarksProgressText), "1/" + std::to_string(total));
  EXPECT_FLOAT_EQ(Part<engine::Image>(B::kLandmarksProgressFill)->FillAmount(), 1.0f / total);
  EXPECT_EQ(LastTrigger("LandmarkLevelBar_Blimp"), "Level_1");
  EXPECT_EQ(CellText("Blimp", 1), "20/15") << "the next level's price";
  // A landmark bought while the world is open gets "In"; one bought before the screens open gets
  // its level trigger, as the last test shows.
  EXPECT_EQ(LastTrigger(B::kWorldLandmarkPrefix + std::string("Blimp")), "In");
  EXPECT_TRUE(Named(B::kWorldLandmarkPrefix + std::string("Blimp"))->ActiveSelf());

  // Read from the database tables, to show that the debit and the level were both stored and not
  // just held in memory.
  std::map<std::string, double> stored;
  for (const auto& row : world.harness.Await(world.database->GetTable<KorvixGames::CreditsDAO>()))
    stored[row.CreditId] = row.CreditValue;
  EXPECT_EQ(stored["SC"], 15000);
  EXPECT_EQ(stored["Fruit_Apple"], 20);
  // Stays at -1 when no Blimp row was stored, which is then told apart from a row at level 0.
  int level = -1;
  for (const auto& row : world.harness.Await(world.database->GetTable<LandmarkDRM>()))
    if (row.Id == "Blimp") level = row.Level;
  EXPECT_EQ(level, 1);
}

TEST_F(LandmarksUITest, ShortOfCreditsNothingChangesAndALineIsLogged) {
  world.StartGame();
  // One below the price of 5000, with exactly the 10 apples needed, so SC alone causes the
  // refusal.
  world.wallet->SetCredits("SC", 4999, "test");
  world.wallet->SetCredits("Fruit_Apple", 10, "test");
  world.OpenScreens();
  Show();
  engine::LogCapture log;
  EXPECT_TRUE(world.ui.ClickButton(BuyButton("Blimp")));
  world.harness.Step();
  EXPECT_EQ(Balance("SC"), 4999);
  EXPECT_EQ(Balance("Fruit_Apple"), 10);
  // The row shows level 0, so the line names level 1, the one that was asked for.
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "[LANDMARKS] Blimp level 1 not bought: not enough credits."));
  EXPECT_TRUE(world.screens.landmarksPanel->IsOpen());
  EXPECT_TRUE(Pressable(BuyButton("Blimp"))) << "the answer gives the button back";
  EXPECT_FALSE(Named(B::kWorldLandmarkPrefix + std::string("Blimp"))->ActiveSelf());
}

TEST_F(LandmarksUITest, ClosingShowsTheInterstitialPlacementAndHidesThePanel) {
  world.StartGame();
  auto ads = std::make_shared<plumtest::DeferredAdsService>();
  world.UseAds(ads);
  world.OpenScreens();
  Show();
  EXPECT_TRUE(world.ui.ClickButton(B::kLandmarksCloseButton));
  world.harness.Step();
  // Comparing the whole list also proves that the placement was asked for exactly once.
  EXPECT_EQ(ads->interstitials, std::vector<std::string>{"close_landmark_screen"});
  EXPECT_FALSE(world.screens.landmarksPanel->IsOpen());
}

// A second game scene after the first is gone: the rank events reach only the live rows.
TEST_F(LandmarksUITest, TheScreensSubscriptionsGoWithTheView) {
  Open(0);
  // Opens the screens a second time. The events below would reach the first view's callbacks if
  // these had not been released with it.
  world.OpenScreens();
  Show();
  Quests::Persistence::QuestsRankScriptableObject::Shared()->RankLevel = 3;
  world.mediator->DispatchEvent<UIService::Events::TreeRankUpUIEvent>();
  world.mediator->DispatchEvent<UIService::Events::MaxTreeRankUIEvent>();
  EXPECT_EQ(world.ui.ReadText(Title("Mansion")), "Mansion");
}

// The landmarks service's answer may wait; the row's button stays off until it comes.
class HeldLandmarksService final : public ILandmarksService {
 public:
  explicit HeldLandmarksService(std::vector<LandmarkEntry> list, int total) : list(std::move(list)), total(total) {}
  engine::Task<void> Init(std::shared_ptr<VirtualProducts::IVirtualProductService>) override { co_return; }
  const std::vector<LandmarkEntry>& GetLandmarks() const override { return list; }
  // Keeps the callback without answering; a test answers by calling the stored function.
  void UpgradeLandmark(LandmarkEnum, UpgradeCallback callback) override { requests.push_back(std::move(callback)); }
  LandmarkLevel GetLandmarkLevelConfig(LandmarkEnum, int level) const override { return {level, "Landmarks/Blimp_1", 0}; }
  int GetTotalLandmarksLevels() const override { return total; }

  std::vector<LandmarkEntry> list;
  int total;
  std::vector<UpgradeCallback> requests;
};

TEST_F(LandmarksUITest, TheBuyButtonIsOffFromThePressUntilThePurchaseAnswers) {
  world.StartGame();
  // One landmark at level 0 with no fruit prices, out of 3 levels in total.
  auto held = std::make_shared<HeldLandmarksService>(
      std::vector<LandmarkEntry>{{LandmarkEnum::Blimp, "landmark_blimp", 0, 0, 5000, std::nullopt}}, 3);
  // Registered after the game starts and before the screens open, so the panel's lookup finds this
  // service.
  ServiceLocator::GameServices::RegisterService<ILandmarksService>(held);
  world.OpenScreens();
  Show();
  EXPECT_TRUE(world.ui.ClickButton(BuyButton("Blimp")));
  EXPECT_FALSE(world.ui.ClickButton(BuyButton("Blimp")));
  // Goes past the disabled button straight to the controller, so the set of pending purchases has
  // to stop it.
  world.screens.landmarksPanel->Controller()->TryPurchaseLandmark(LandmarkEnum::Blimp);
  EXPECT_EQ(held->requests.size(), 1u) << "one purchase under a double tap";
  EXPECT_FALSE(Pressable(BuyButton("Blimp")));
  // A refusal with no entry: the controller must clear the pending mark and turn the button on
  // without touching the null pointer.
  held->requests.front()(false, nullptr, {});
  EXPECT_TRUE(Pressable(BuyButton("Blimp")));
  EXPECT_EQ(CellText("Blimp", 1), std::nullopt) << "no fruit prices, no cells";
}

TEST_F(LandmarksUITest, NoLevelsAtAllGiveAnEmptyProgressBar) {
  world.StartGame();
  // No landmarks and a total of 0, so the fill would divide by zero if it were not guarded.
  ServiceLocator::GameServices::RegisterService<ILandmarksService>(
      std::make_shared<HeldLandmarksService>(std::vector<LandmarkEntry>{}, 0));
  world.OpenScreens();
  Show();
  EXPECT_EQ(world.ui.ReadText(B::kLandmarksProgressText), "0/0");
  EXPECT_EQ(Part<engine::Image>(B::kLandmarksProgressFill)->FillAmount(), 0);
}

TEST_F(LandmarksUITest, TheWorldShowsEachBoughtLandmarkAtItsLevel) {
  world.StartGame();
  world.wallet->SetCredits("SC", 20000, "test");
  world.wallet->SetCredits("Fruit_Apple", 30, "test");
  // Both levels are bought before the screens exist, so the world object has to take its state
  // from the service when it is built. The two take 10 + 15 = 25 of the 30 apples.
  world.landmarks->UpgradeLandmark(LandmarkEnum::Blimp);
  world.landmarks->UpgradeLandmark(LandmarkEnum::Blimp);
  world.OpenScreens();
  engine::GameObject* blimp = Named(B::kWorldLandmarkPrefix + std::string("Blimp"));
  EXPECT_TRUE(blimp->ActiveSelf());
  EXPECT_EQ(LastTrigger(blimp->Name()), "Level_2");
  EXPECT_EQ(blimp->GetComponent<engine::SpriteRenderer>()->GetSprite().name, "Landmarks/Blimp_2");
  EXPECT_FALSE(Named(B::kWorldLandmarkPrefix + std::string("Castle"))->ActiveSelf());
}

}  // namespace
}  // namespace Plumvale2::Landmarks::UI
