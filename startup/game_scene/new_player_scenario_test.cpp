// A new player's first visits to the game scene, on a fresh folder with the fake clock, played
// by name as a player would: the intro, the first branch, an eightfold power rain, quests and
// ranks up to a call on the fame phone, the new overseer levelled up, the first landmark, the
// overseer put on the first tier; then a quit, the return to the managers' welcome-back popup, and the saved
// files. The shop, the fame feedback and the news are not in this world: their lines are the only
// errors allowed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>
#include <functional>
#include <memory>
#include <string>

#include "economy/money_collector.h"
#include "engine/input.h"
#include "engine/log_capture.h"
#include "engine/text.h"
#include "engine/time.h"
#include "features/power_rain_controller.h"
#include "features/ui/feature_screens_builder.h"
#include "foundation/currency_abbreviator.h"
#include "gacha/gacha_scene_arguments.h"
#include "gacha/ui/phone_ui_builder.h"
#include "hud/bars/hud_bars_builder.h"
#include "hud/upgrade/upgrade_panel_builder.h"
#include "hud/welcome_back/welcome_back_scenes.h"
#include "overseers/ui/overseer_screen_builder.h"
#include "overseers/ui/overseer_screen_scroll_view.h"
#include "quests/ui/quests_panel.h"
#include "quests/results/quest_results_manager.h"
#include "tree_view/views/tree_view_templates.h"
#include "startup/game_scene/game_scene_player.h"
#include "startup/game_scene/game_scene_test_world.h"

namespace Plumvale2 {
namespace {

using Bar = Hud::HudBarsBuilder;
using Screens = FeaturesUI::FeatureScreensBuilder;
using Upgrade = GameEconomy::UI::UpgradePanelBuilder;
using GameQuests::UI::QuestsPanel;
constexpr const char* kSC = "SC";
constexpr const char* kFame = "FameCurrency";

class NewPlayerScenario : public ::testing::Test {
 protected:
  NewPlayerScenario() {
    world.questResults = std::make_shared<GameQuests::QuestResults::QuestResultsManager>();
    world.beforeScene = [this] { StartLandmarksAndWelcomeBack(); };
    RegisterScreens();
  }

  // Plays `seconds` of game time, swiping every branch every two seconds.
  void Farm(double seconds) {
    for (double played = 0; played < seconds; played += kSwipeEvery) {
      world.harness.StepSeconds(kSwipeEvery);
      player.SwipeBranches();
    }
  }
  // Farms until `done`, for at most `limit` seconds; false if it never came.
  bool FarmUntil(const std::function<bool()>& done, double limit = 3600) {
    for (double played = 0; played < limit && !done(); played += kSwipeEvery) Farm(kSwipeEvery);
    return done();
  }
  // Lets game time pass, without swipes, until `done`; false if it never came within `limit`.
  bool WaitUntil(const std::function<bool()>& done, double limit) {
    for (double waited = 0; waited < limit && !done(); waited += 0.25) world.harness.Step();
    return done();
  }
  double Money() const { return player.Balance(kSC); }

  // One level of a branch through the upgrade panel, paid exactly its price.
  void BuyBranchLevel(const std::shared_ptr<Tree::Branch>& branch) {
    const double price = branch->GetUpgradeCost();
    ASSERT_TRUE(FarmUntil([&] { return Money() >= price; })) << "money for " << branch->Name();
    ASSERT_TRUE(player.Tap(Bar::kUpgradeMenuButton));
    const double before = Money();
    const int level = branch->UpgradeLevel();
    ASSERT_TRUE(player.TapWhereVisible(Upgrade::kUpgradeButtonPrefix + branch->Name()));
    EXPECT_EQ(branch->UpgradeLevel(), level + 1);
    EXPECT_EQ(Money(), before - price) << branch->Name();
    ASSERT_TRUE(player.Tap(Upgrade::kCloseButton));
  }
  // The next branch of the tree, paid exactly its price; the growth closes the panel.
  void GrowTree() {
    const double price = world.economy->GetTreeUpgradeCost();
    ASSERT_TRUE(FarmUntil([&] { return Money() >= price; })) << "money to grow";
    ASSERT_TRUE(player.Tap(Bar::kUpgradeMenuButton));
    const double before = Money();
    const std::size_t branches = world.economy->GetActiveBranches().size();
    ASSERT_TRUE(player.Tap(Upgrade::kGrowTreeButton));
    EXPECT_EQ(world.economy->GetActiveBranches().size(), branches + 1);
    EXPECT_EQ(Money(), before - price);
  }
  void BuyTouchLevel() {
    const auto collector = world.economy->TouchCollectController();
    const double price = collector->GetUpgradeCost();
    ASSERT_TRUE(FarmUntil([&] { return Money() >= price; })) << "money for the touch";
    ASSERT_TRUE(player.Tap(Bar::kUpgradeMenuButton));
    const double before = Money();
    const int level = collector->UpgradeLevel();
    ASSERT_TRUE(player.Tap(Upgrade::kTouchButton));
    EXPECT_EQ(collector->UpgradeLevel(), level + 1);
    EXPECT_EQ(Money(), before - price);
    ASSERT_TRUE(player.Tap(Upgrade::kCloseButton));
  }
  // Claims a quest from the panel, paid exactly its fame.
  void Claim(const std::string& questId, double fame) {
    const double before = player.Balance(kFame);
    ASSERT_TRUE(player.Tap(QuestsPanel::ClaimButtonName(questId))) << questId;
    EXPECT_EQ(player.Balance(kFame), before + fame) << questId;
  }
  void ClaimRank(double fame) {
    const double before = player.Balance(kFame);
    const int rank = world.quests->QuestsRank();
    ASSERT_TRUE(player.Tap(QuestsPanel::kClaimRankButton));
    ASSERT_TRUE(player.Tap("RankUpConfirmButton"));
    world.harness.StepSeconds(1);
    EXPECT_EQ(world.quests->QuestsRank(), rank + 1);
    EXPECT_EQ(player.Balance(kFame), before + fame);
  }

  void PressBack() {
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    world.harness.Step();
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    world.harness.Step(3);
  }
  // Branches whose overseer sparkles show.
  static std::size_t SparklingBranches() {
    std::size_t shown = 0;
    for (auto* view : plumtest::GameScenePlayer::BranchViews())
      for (engine::GameObject* art : view->gameObject()->Children())
        for (engine::GameObject* part : art->Children())
          if (part->Name() == Tree::TreeViewTemplates::kOverseerParticles && part->ActiveSelf()) ++shown;
    return shown;
  }
  // The text of a fruit's row in the managers' popup.
  static std::string FruitRowText(const std::string& fruit) {
    engine::GameObject* row = engine::GameObject::Find("FruitRow_" + fruit);
    if (row == nullptr) return "<no row>";
    for (engine::GameObject* part : row->Children())
      if (auto* text = part->GetComponent<engine::Text>(); text && part->Name() == "FruitQuantity") return text->PlainText();
    return "<no quantity>";
  }
  // The game started again on the same folders, `away` later; the progress as the start has it,
  // before the scene's first frame, is kept in atStart.
  void Reopen(engine::TimeSpan away) {
    player.ForgetServices();
    world.beforeScene = [this] {
      atStart = plumtest::SavedProgress::InMemory(world);
      StartLandmarksAndWelcomeBack();
    };
    world.harness.AdvanceWallClock(away);
    RegisterScreens();
    world.OpenGameScene();
    player.StartGacha();
  }
  void RegisterScreens() {
    plumtest::GameScenePlayer::RegisterOverseerScreens();
    GameQuests::UI::QuestsPanel::Register();
  }
  // Start-up's later services and screens: the landmarks over the virtual products, and the
  // welcome-back popups in place of the world's stand-ins.
  void StartLandmarksAndWelcomeBack() {
    using ServiceLocator::GameServices;
    player.StartLandmarks();
    Popups::WelcomeBackScenes::Register({world.economy, world.collector, world.sessionEnd,
                                         GameServices::GetService<Ads::IAdsService>(), world.loader, world.backKey,
                                         world.analytics, world.audio});
  }
  // The saved game after the quit: whole, with no journal left behind and no bad number in it.
  void ExpectCleanFiles() {
    const std::filesystem::path database = world.DatabasePath();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
    for (const char* suffix : {"-journal", "-wal"})
      EXPECT_FALSE(std::filesystem::exists(database.string() + suffix)) << suffix;
    EXPECT_EQ(plumtest::BadNumbersInFile(database.string()), std::vector<std::string>{});
  }

  static constexpr double kSwipeEvery = 2;
  std::optional<plumtest::SavedProgress> atStart;
  plumtest::GameSceneTestWorld world{{.frameTime = 0.25}};
  plumtest::GameScenePlayer player{world};
};

TEST_F(NewPlayerScenario, FromTheIntroToTheManagersWelcomeBack) {
  engine::LogCapture log;
  world.OpenGameScene();
  player.StartGacha();

  // The intro tells its lines; the tutorial asks for a swipe, and the crown takes it.
  ASSERT_TRUE(WaitUntil([&] { return player.Read("SwipeHintText") != "<none>"; }, 100));
  const double coins = Money();
  player.SwipeAcross(*plumtest::GameScenePlayer::TreeTop());
  EXPECT_GT(Money(), coins);
  world.harness.StepSeconds(10);
  EXPECT_EQ(player.Read("SwipeHintText"), "<none>");

  // 1. The first branch; the rain button shows and charges until it can be pressed.
  GrowTree();
  const auto first = world.economy->GetActiveBranches().front();
  ASSERT_TRUE(FarmUntil([&] { return player.Pressable(Bar::kPowerRainButton); }, 1500));
  ASSERT_TRUE(player.Tap(Bar::kPowerRainButton));
  EXPECT_EQ(player.Read(Screens::kMultiplierText), "2x");
  ASSERT_TRUE(player.Tap(Screens::kWatchAdButton));
  ASSERT_TRUE(player.Tap(Screens::kWatchAdButton));
  EXPECT_EQ(player.Read(Screens::kMultiplierText), "8x");

  // 2. The rain: effects and badges at level 3 and 8; a swipe takes exactly the smaller of the
  // branch's stock and eight hands.
  const double hand = std::static_pointer_cast<::GameEconomy::MoneyCollector>(world.economy->TouchCollectController())
                          ->GetHandCapacity();
  ASSERT_TRUE(player.Tap(Screens::kMakeRainButton));
  auto& rain = *world.economy->PowerRainController();
  EXPECT_EQ(rain.GetPowerRainState(), PowerRain::PowerRainState::Raining);
  EXPECT_EQ(plumtest::GameScenePlayer::LastTrigger(Screens::kRainEffects), "In");
  EXPECT_EQ(plumtest::GameScenePlayer::LastTrigger(Screens::kRainBadge), "Level_3");
  EXPECT_EQ(player.Read(Screens::kRainMultiplierText), "8");
  EXPECT_EQ(world.ambience->CurrentBGM(), "bgm_rain_loop");
  EXPECT_EQ(world.ambience->CurrentSFX(), "sfx_ambience_rain_loop");
  world.harness.StepSeconds(4);
  engine::Time::SetTimeScale(0);  // nothing grows while the finger moves
  const double stock = first->ProducedProfit();
  ASSERT_GT(stock, 8 * hand) << "more on the branch than eight hands";
  const double before = Money();
  player.SwipeBranches();
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(Money() - before, std::min(stock, 8 * hand));
  world.harness.StepSeconds(30);
  EXPECT_EQ(rain.GetPowerRainState(), PowerRain::PowerRainState::Cooldown);
  EXPECT_EQ(plumtest::GameScenePlayer::LastTrigger(Screens::kRainEffects), "Out");
  EXPECT_EQ(world.ambience->CurrentBGM(), "bgm_gameplay_loop");
  EXPECT_FALSE(player.Pressable(Bar::kPowerRainButton)) << "charging again";

  // 3. Quests and ranks until the fame makes a call. The first branch goes to level 10 while its
  // button still shows above the touch card: rank 1's quest for it counts what was reached before.
  for (int level = first->UpgradeLevel(); level < 10; ++level) BuyBranchLevel(first);
  EXPECT_EQ(player.Read(QuestsPanel::ProgressTextName("r0_open_game")), "1/1") << "the first session counted";
  Claim("r0_open_game", 5);
  Claim("r0_collect_100", 5);
  Claim("r0_upgrade_branch_5", 5);
  ClaimRank(10);
  for (int level = world.economy->TouchCollectController()->UpgradeLevel(); level < 3; ++level) BuyTouchLevel();
  GrowTree();
  ASSERT_TRUE(FarmUntil([&] { return player.Pressable(QuestsPanel::ClaimButtonName("r1_collect_1k")); }));
  Claim("r1_collect_1k", 10);
  Claim("r1_upgrade_touch_3", 10);
  Claim("r1_unlock_branch_1", 10);
  EXPECT_EQ(player.Read(QuestsPanel::ProgressTextName("r1_upgrade_tier1_branch01_10")), "10/10");
  Claim("r1_upgrade_tier1_branch01_10", 10);
  ASSERT_TRUE(FarmUntil([&] { return player.Pressable(QuestsPanel::kClaimRankButton); })) << "the hidden 5K";
  ClaimRank(20);
  GrowTree();
  Claim("r2_grow_tree_1", 15);
  EXPECT_EQ(player.Balance(kFame), 100);

  // The phone takes exactly one call and rings; the cut-scene shows the overseer as new.
  EXPECT_EQ(player.Read(FamePhone::UI::PhoneUIBuilder::kCallsText), "1");
  ASSERT_TRUE(player.Tap(FamePhone::UI::PhoneUIBuilder::kPhone));
  EXPECT_EQ(player.Balance(kFame), 0);
  ASSERT_TRUE(engine::SceneManager::IsLoaded(Gacha::OverseersGacha::kGachaSceneName));
  const auto draw = world.loader->GetSceneArgumentsAs<Gacha::GachaSceneArguments>(Gacha::OverseersGacha::kGachaSceneName);
  ASSERT_TRUE(draw);
  const std::string id = draw->OverseerId;
  const auto overseer = (*world.overseers->OverseerCollection())[id];
  ASSERT_TRUE(overseer && overseer->Unlocked());
  EXPECT_EQ(overseer->TokenCount(), 1);
  ASSERT_TRUE(player.Tap("GachaScreenButton"));
  EXPECT_NE(engine::GameObject::Find("GachaNewTagBadge"), nullptr) << "its first token: shown as new";
  ASSERT_TRUE(player.Tap("GachaCloseButton"));
  world.harness.StepSeconds(1);
  EXPECT_FALSE(engine::SceneManager::IsLoaded(Gacha::OverseersGacha::kGachaSceneName));

  // 4. The collection and the card: one level, debited exactly its fruit and token.
  ASSERT_TRUE(player.Tap(Bar::kOverseersButton));
  const auto* row = overseer->CurrentLevelData();
  ASSERT_NE(row, nullptr);
  // The tree's apples came long before the token, so the tag shows as the card does.
  engine::GameObject* tag = world.Named(OverseerService::UI::OverseerScreenBuilder::kLevelUpTag);
  ASSERT_NE(tag, nullptr);
  for (const auto& cost : row->FruitCosts) ASSERT_GE(player.Balance(cost.FruitId), cost.Quantity);
  EXPECT_TRUE(tag->ActiveInHierarchy());
  std::map<std::string, double> fruitBefore;
  for (const auto& cost : row->FruitCosts) fruitBefore[cost.FruitId] = player.Balance(cost.FruitId);
  ASSERT_TRUE(player.Tap(std::string(OverseerService::UI::OverseerScreenScrollView::kCardPrefix) + id));
  ASSERT_TRUE(engine::SceneManager::IsLoaded("ManagerPopup"));
  ASSERT_TRUE(player.Tap("ManagerPopupLevelUpButton"));
  EXPECT_EQ(overseer->Level(), 2);
  EXPECT_EQ(overseer->TokenCount(), 1 - row->TokenCost);
  for (const auto& cost : row->FruitCosts)
    EXPECT_EQ(player.Balance(cost.FruitId), fruitBefore[cost.FruitId] - cost.Quantity) << cost.FruitId;
  EXPECT_FALSE(tag->ActiveInHierarchy()) << "the next level needs tokens the player does not have";
  ASSERT_TRUE(player.Tap("ManagerPopupCloseButton"));
  world.harness.StepSeconds(1);
  EXPECT_FALSE(engine::SceneManager::IsLoaded("ManagerPopup"));
  PressBack();

  // 5. The first landmark level, debited exactly; it grows in and the progress counts it. Bought
  // before the overseer works the tier, whose collections would land in the same frames.
  ASSERT_TRUE(FarmUntil([&] { return Money() >= 5000 && player.Balance("Fruit_Apple") >= 10; }));
  ASSERT_TRUE(player.Tap(Bar::kLandmarksButton));
  const int total = player.landmarks->GetTotalLandmarksLevels();
  EXPECT_EQ(player.Read(Screens::kLandmarksProgressText), "0/" + std::to_string(total));
  const double money = Money();
  const double apples = player.Balance("Fruit_Apple");
  ASSERT_TRUE(player.Tap(Screens::kLandmarkBuyButtonPrefix + std::string("Blimp"), 1));
  EXPECT_EQ(Money(), money - 5000);
  EXPECT_EQ(player.Balance("Fruit_Apple"), apples - 10);
  EXPECT_EQ(plumtest::GameScenePlayer::LastTrigger(Screens::kWorldLandmarkPrefix + std::string("Blimp")), "In");
  world.harness.StepSeconds(1);
  ASSERT_TRUE(player.Tap(Bar::kLandmarksButton));
  EXPECT_EQ(player.Read(Screens::kLandmarksProgressText), "1/" + std::to_string(total));
  PressBack();

  // 6. The first tier's top: its button opens the assign popup; the overseer takes the tier and
  // the tier's branches sparkle.
  ASSERT_TRUE(player.Tap(Tree::TreeViewTemplates::kOverseerAssignPress));
  ASSERT_TRUE(engine::SceneManager::IsLoaded("ManagerAssignPopup"));
  ASSERT_TRUE(player.Tap(std::string("AssignCard_") + id));
  ASSERT_TRUE(player.Tap("ManagerAssignPopupConfirmButton"));
  world.harness.StepSeconds(1);
  EXPECT_FALSE(engine::SceneManager::IsLoaded("ManagerAssignPopup"));
  EXPECT_EQ(world.overseers->OverseerTreeAllocation()->GetOverseerTierIndex(id), 0);
  EXPECT_EQ(SparklingBranches(), plumtest::GameScenePlayer::BranchViews().size() - 1) << "every branch but the top";

  // 7. The player quits and comes back an hour later: the start pays what the overseer collected
  // meanwhile, exactly, and the managers' popup shows it, fruit by fruit.
  world.harness.StepSeconds(2);
  const auto atQuit = plumtest::SavedProgress::InMemory(world);
  world.QuitGame();
  Reopen(engine::TimeSpan::FromHours(1));
  ASSERT_TRUE(WaitUntil([] { return engine::SceneManager::IsLoaded("WelcomeBackPopup_Managers"); }, 3));
  world.harness.Step(2);
  const double collected = world.collector->OfflineCollectedMoney();
  EXPECT_GT(collected, 0);
  EXPECT_EQ(player.Read("WelcomeBackManagersMoney"), Utils::CurrencyAbbreviator::Abbreviate(collected));
  const auto fruits = world.collector->OfflineCollectedFruits();
  EXPECT_FALSE(fruits.empty());
  for (const auto& [fruit, count] : fruits) EXPECT_EQ(FruitRowText(fruit), std::to_string(count)) << fruit;

  // 8. Every balance at the return is the quit's plus what was collected while away.
  ASSERT_TRUE(atStart);
  for (const auto& [credit, value] : atQuit.balances) {
    double expected = value;
    if (credit == kSC) expected += collected;
    if (const auto fruit = fruits.find(credit); fruit != fruits.end()) expected += fruit->second;
    // The wallet took the collection in its own parts: equal up to the rounding of the sum.
    EXPECT_DOUBLE_EQ(atStart->balances.at(credit), expected) << credit;
  }
  EXPECT_EQ(atStart->levels, atQuit.levels) << "levels, the overseer's and the tree's, as they were";
  ASSERT_TRUE(player.Tap("WelcomeBackManagersOkButton"));
  world.harness.StepSeconds(1);
  world.QuitGame();
  ExpectCleanFiles();

  // Nothing went wrong on the way but the services this world leaves out.
  for (const auto& entry : log.Entries()) {
    if (entry.type != engine::LogType::Error && entry.type != engine::LogType::Exception) continue;
    const bool leftOut = entry.message.find("IShopService") != std::string::npos ||
                         entry.message.find("IFeedbackTrigger") != std::string::npos ||
                         entry.message.find("IBreakingNewsService") != std::string::npos ||
                         entry.message.find("no remote configuration") != std::string::npos;
    EXPECT_TRUE(leftOut) << entry.message;
  }
}

}  // namespace
}  // namespace Plumvale2
