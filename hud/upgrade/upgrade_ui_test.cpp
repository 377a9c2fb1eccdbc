#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/branch.h"
#include "economy/economy_statistics.h"
#include "economy/i_upgradable.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/events/ui_events.h"
#include "foundation/game_services.h"
#include "hud/upgrade/upgrade_multiplier_button_ui.h"
#include "hud/upgrade/upgrade_popup_animations.h"
#include "hud/upgrade/upgrade_stars_indicator.h"
#include "hud/upgrade/upgrade_ui_test_world.h"
#include "quests/i_quest_manager.h"

namespace Plumvale2::GameEconomy::UI {
namespace {

using State = ::GameEconomy::UpgradeMultiplierState;
using Builder = UpgradePanelBuilder;
using Plumvale2::Utils::CurrencyAbbreviator;
using plumtest::UpgradeUITestWorld;

// The player's quest rank, as the quest library would answer it.
class RankOnlyQuests final : public Quests::IQuestManager {
 public:
  void Reset() override {}
  void ResetQuests(const std::vector<std::shared_ptr<Quests::IQuest>>&) override {}
  bool IsNextRankAvailable() const override { return false; }
  const std::vector<std::shared_ptr<Quests::IQuest>>& Quests() const override { return none; }
  int QuestsRank() const override { return rank; }
  void ProcessRankResults(std::function<void()> callback) override {
    // Called at once, so that a caller waiting for the rank results is not left hanging.
    if (callback) callback();
  }
  // Changed by the test in mid-run. The registered service is this same object, so the new rank is
  // seen without registering again.
  int rank = 0;

 private:
  std::vector<std::shared_ptr<Quests::IQuest>> none;
};

// The statistics' record of one item's upgrades, "before->after", or "none".
std::string Recorded(UpgradeUITestWorld& world, const std::string& id) {
  // Takes the newest record of the first type that has one for this id: a purchase from level 3 to
  // 8 reads "3->8".
  for (const auto& [type, byId] : world.game.economy->Statistics()->Upgrades())
    for (const auto& [key, records] : byId)
      if (key == id && !records.empty())
        return std::to_string(records.back().PreviousUpgradeLevel) + "->" + std::to_string(records.back().UpgradeLevel);
  return "none";
}

class UpgradePanelTest : public ::testing::Test {
 protected:
  // A new player who grew the first branch, with the panel open.
  void OpenOnFirstBranch() {
    // The branch is grown before the opening because the panel makes buttons only for branches
    // active at that moment.
    world.StartGame();
    world.player.GrowTree();
    world.ShowTree();
    world.Open();
  }
  std::string ButtonName(const std::string& branch) { return std::string(Builder::kUpgradeButtonPrefix) + branch; }
  // Throws when there is no such button, so the test fails with the branch's name and not on a
  // null. The reference is good only until the buttons are returned or rebuilt; look it up again
  // after that.
  UpgradeButtonUI& ButtonOf(const std::string& branch) {
    for (const auto& button : world.Panel().BranchUpgradeButtons())
      if (button && button->gameObject()->Name() == ButtonName(branch)) return *button.Get();
    throw std::logic_error("no button for " + branch);
  }
  // Buttons of the panel's templates out of the pool now.
  int PooledButtonsInUse() {
    // Counts the active children of the holder. The grow button is one of them, so an open panel
    // has one more than its active branches.
    int count = 0;
    for (engine::GameObject* go : world.Panel().branchUpgradeButtonsHolder->Children())
      if (go->ActiveSelf()) ++count;
    return count;
  }
  int UpgradeEventsSent() {
    // Counts over the whole run, so a caller compares the numbers before and after its step.
    int sent = 0;
    for (const auto& call : *world.game.calls)
      if (call.operation == "SendEvent" && call.name == "upgrade_bought") ++sent;
    return sent;
  }
  // What the tree view does at the end of a stage or tier transition.
  void FinishTransition() {
    // The tree is shown first, so that the rebuilt buttons find the branches at their new places.
    // In the next line the first call fetches the finish slot and the second runs the callback in
    // it, which the controller set at Init.
    world.ShowTree();
    world.game.economy->OnUpgradeTreeFinished()();
    world.harness().Step();
  }
  void SetMultiplier(State state) {
    // Goes past the multiplier button, as clicking that cycles through 1, 5, 10 and 25 and does
    // not reach Max.
    world.Controller().OnChangeMultiplierState(state);
    world.harness().Step();
  }

  // googletest builds a new fixture for each test, so levels and money in this world do not carry
  // over to the next one.
  UpgradeUITestWorld world;
};

// One row of the purchase table. The balance is a function of the current prices, because the same
// branch and collector are used for all rows and get dearer as their levels rise.
struct Purchase {
  const char* name;
  bool touch;       // the touch collector, else the first branch
  State multiplier;
  // The balance from the prices of 1 and of the chosen quantity.
  std::function<double(double one, double chosen)> balance;
  bool interactable;
  int levelsGained;
};

// Each row sets a balance and a multiplier, checks the price and the button's state, tries to buy,
// then checks what was taken, granted and reported. Levels gained in one row stay for the next, so
// results are compared with the level before the row.
TEST_F(UpgradePanelTest, APurchasePaysThePriceShownAndRaisesTheLevelByWhatWasGranted) {
  // In the second row, if one level costs 100 and five cost 600, the balance is the larger of 100
  // and 599.4. One level could be paid for, but x5 must not fall back to fewer levels, so nothing
  // is bought.
  const std::vector<Purchase> purchases = {
      {"x1 at the exact price", false, State::Single, [](double, double n) { return n; }, true, 1},
      {"x5 affordable for one level only", false, State::Five, [](double one, double n) { return std::max(one, n * 0.999); }, false, 0},
      {"x5 at the exact price", false, State::Five, [](double, double n) { return n; }, true, 5},
      {"x10 with money to spare", false, State::Ten, [](double, double n) { return n + 3; }, true, 10},
      {"x25", false, State::TwentyFive, [](double, double n) { return n * 1.5; }, true, 25},
      {"Max at one level's price", false, State::Max, [](double one, double) { return one; }, true, 1},
      {"Max short of one level", false, State::Max, [](double one, double) { return one * 0.999; }, false, 0},
      {"touch x1 at the exact price", true, State::Single, [](double, double n) { return n; }, true, 1},
      {"touch x10 short of the price", true, State::Ten, [](double, double n) { return n * 0.999; }, false, 0},
      {"touch x5", true, State::Five, [](double, double n) { return n + 1; }, true, 5},
  };
  OpenOnFirstBranch();
  const auto branch = world.FirstBranch();
  const auto collector = world.game.economy->TouchCollectController();
  // A level at which the single-precision count falls short at the exact price, so that the Max
  // row shows the count that matters.
  while (branch->CalculateMaxUpgrades(branch->GetUpgradeCost()) != 0 && branch->UpgradeLevel() < 400)
    branch->UpgradeItem(1);
  // The loop above also ends at level 400, so this tells a level that was found from a search that
  // gave up.
  ASSERT_EQ(branch->CalculateMaxUpgrades(branch->GetUpgradeCost()), 0) << "no level with the short count found";

  for (const Purchase& p : purchases) {
    SCOPED_TRACE(p.name);
    ::GameEconomy::IUpgradable& item = p.touch ? *collector : static_cast<::GameEconomy::IUpgradable&>(*branch);
    // Max has no fixed count, so its rows get the price of one level for both arguments and use
    // only the first.
    const int n = p.multiplier == State::Max ? 1 : static_cast<int>(p.multiplier);
    // The money is set before the multiplier, so that the refresh run by the new multiplier works
    // with this balance. Under Max the price depends on it.
    world.SetMoney(p.balance(item.GetUpgradeCost(), item.GetUpgradeCostForN(n)));
    SetMultiplier(p.multiplier);
    const double before = world.Money();
    const int levelBefore = item.UpgradeLevel();
    // Read before the purchase; afterwards the same call gives the price of the next one.
    const double price = world.Controller().GetUpgradeCost(item);
    const std::string priceName = p.touch ? Builder::kTouchCost : Builder::kUpgradeButtonPricePrefix + branch->Name();
    const std::string buttonName = p.touch ? Builder::kTouchButton : ButtonName(branch->Name());
    EXPECT_EQ(world.Read(priceName), CurrencyAbbreviator::Abbreviate(price));
    const engine::Button* button = p.touch ? world.Card().UpgradeButton.Get() : ButtonOf(branch->Name()).UpgradeButton.Get();
    EXPECT_EQ(button->Interactable(), p.interactable);
    // Emptied here so that the comparison below sees only this row's quest actions.
    world.questActions.clear();
    const int upgradeEventsBefore = UpgradeEventsSent();
    if (p.interactable) {
      ASSERT_TRUE(world.ui.ClickButton(buttonName));
    } else {
      // A click that a stale state let through buys nothing either.
      if (p.touch)
        world.Controller().OnTouchUpgradeClicked();
      else
        world.Controller().TryUpgradeBranch(*branch);
    }
    EXPECT_EQ(item.UpgradeLevel(), levelBefore + p.levelsGained);
    // A refused purchase must leave no trace, neither in the money nor in the quests. The checks
    // that follow concern granted levels, so the row ends here.
    if (p.levelsGained == 0) {
      EXPECT_EQ(world.Money(), before);
      EXPECT_TRUE(world.questActions.empty());
      continue;
    }
    EXPECT_EQ(world.Money(), before - price);
    if (before == price) {
      EXPECT_EQ(world.Money(), 0.0) << "an exact balance is spent whole";
    }
    if (p.touch) {
      // The collector files its own record; the panel sends the batch at once.
      EXPECT_EQ(UpgradeEventsSent() - upgradeEventsBefore, 1) << "one upgrade_bought";
    } else {
      EXPECT_EQ(Recorded(world, branch->Name()), std::to_string(levelBefore) + "->" + std::to_string(item.UpgradeLevel()));
    }
    // The number after the sign is the level reached: a branch taken from 12 to 17 must report 17,
    // not 5.
    const std::string quest = p.touch ? "Upgrade/Touch/UpgradeTouch=" : "Upgrade/Tree/Upgrade:" + branch->Name() + "=";
    EXPECT_EQ(world.questActions, std::vector<std::string>{quest + std::to_string(item.UpgradeLevel())});
    // The button shows the next purchase at once.
    EXPECT_EQ(world.Read(p.touch ? Builder::kTouchLevel : Builder::kUpgradeButtonLevelPrefix + branch->Name()),
              p.touch ? std::to_string(item.UpgradeLevel()) : "Lv " + std::to_string(item.UpgradeLevel()));
    world.game.economy->Statistics()->Reset(1);
  }
}

TEST_F(UpgradePanelTest, TheMultiplierCyclesOneFiveTenTwentyFiveAndEveryPriceFollows) {
  OpenOnFirstBranch();
  const auto branch = world.FirstBranch();
  const std::string price = Builder::kUpgradeButtonPricePrefix + branch->Name();
  // The panel starts at x1, so the first click gives x5 and the fourth comes back to x1, which
  // also proves that the cycle closes.
  for (const auto& [label, n] : std::vector<std::pair<std::string, int>>{{"x5", 5}, {"x10", 10}, {"x25", 25}, {"x1", 1}}) {
    ASSERT_TRUE(world.ui.ClickButton(Builder::kMultiplierButton));
    world.harness().Step();
    EXPECT_EQ(world.Read(Builder::kMultiplierLabel), label);
    EXPECT_EQ(world.Read(price), CurrencyAbbreviator::Abbreviate(branch->GetUpgradeCostForN(n))) << label;
    // The controller casts the state to int to get the number of levels, so the enumerators must
    // keep these values.
    EXPECT_EQ(static_cast<int>(world.Controller().CurrentMultiplierState()), n);
  }
}

TEST_F(UpgradePanelTest, TheMultiplierRefusesAStateOutsideTheEnumeration) {
  world.StartGame();
  auto* multiplier = world.Panel().upgradeMultiplierButton.Get();
  // A value that is no enumerator throws, while Max, a real one that this button does not offer,
  // is ignored and leaves the state at Single.
  EXPECT_THROW(multiplier->SetMultiplier(static_cast<State>(7)), std::out_of_range);
  multiplier->SetMultiplier(State::Max);  // changes nothing
  EXPECT_EQ(multiplier->CurrentState(), State::Single);
}

TEST_F(UpgradePanelTest, StarsShowFivePerColourFromBronzeToGold) {
  struct Case {
    int milestone;
    int stars;
    const char* state;
    const char* sprite;
  };
  // Stars start again after each five milestones: 5 is the fifth bronze star, 6 the first silver
  // and 11 the first gold. There is no colour after gold, so 16 shows one gold star again. The row
  // for 15 comes after it to show the count rising while the colour stays.
  const std::vector<Case> cases = {
      {0, 0, "Bronze", UpgradeStarsIndicator::kBronzeStarSprite},
      {5, 5, "Bronze", UpgradeStarsIndicator::kBronzeStarSprite},
      {6, 1, "Silver", UpgradeStarsIndicator::kSilverStarSprite},
      {11, 1, "Gold", UpgradeStarsIndicator::kGoldStarSprite},
      {16, 1, "Gold", UpgradeStarsIndicator::kGoldStarSprite},
      {15, 5, "Gold", UpgradeStarsIndicator::kGoldStarSprite},
  };
  OpenOnFirstBranch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milestone);
    world.Card().UpdateStars(c.milestone);
    world.harness().Step(2);
    const auto* animator = world.Card().StarsAnimator.Get();
    EXPECT_EQ(animator->GetInteger(Plumvale2::Popups::UpgradePopup::UpgradePopupAnimations::STARS_NUMBER), c.stars);
    EXPECT_EQ(animator->CurrentStateName(), c.state);
    const auto* indicator = world.Card().StarsAnimator->gameObject()->GetComponent<UpgradeStarsIndicator>();
    // The slots past the count are checked too. For milestone 6 the first star is silver and the
    // others must be back to the empty sprite, although the row before had filled five.
    for (int i = 0; i < UpgradeStarsIndicator::kStarCount; ++i)
      EXPECT_EQ(indicator->Stars[static_cast<std::size_t>(i)]->GetSprite().name,
                i < c.stars ? c.sprite : UpgradeStarsIndicator::kEmptyStarSprite)
          << "star " << i;
  }
}

TEST_F(UpgradePanelTest, TheTouchBarStaysWithinZeroAndOne) {
  struct Case {
    int last, next, level;
    float fill;
  };
  world.StartGame();
  // The fill is the part of the way from `last` to `next`: 5 of 10 gives 0.5. Level 40 between 10
  // and 25 would give 30/15 = 2 and is held at 1, while level 4 would be negative and is held at
  // 0. Where `next` is not above `last` there is no span to divide by, and the bar is full.
  for (const Case& c : std::vector<Case>{{0, 10, 5, 0.5f},
                                         {10, 25, 25, 1},
                                         {10, 25, 40, 1},   // past the next milestone
                                         {1000, 1000, 1200, 1},  // no further milestone
                                         {50, 25, 60, 1},   // next below last
                                         {10, 25, 4, 0}}) {
    world.Card().UpdateUpgradeBar(c.last, c.next, c.level);
    EXPECT_FLOAT_EQ(world.Card().UpgradesBar->FillAmount(), c.fill) << c.last << " " << c.next << " " << c.level;
  }
}

TEST_F(UpgradePanelTest, EveryCloseAsksForTheInterstitialOnceAndLeavesNoRefreshBehind) {
  struct Path {
    const char* name;
    std::function<void(UpgradeUITestWorld&)> close;
    // The shop path expects 0 because it closes the view directly and sends no event to the bar.
    int closeBottomEvents;  // the bar hears these
  };
  const std::vector<Path> paths = {
      {"close button", [](UpgradeUITestWorld& w) { ASSERT_TRUE(w.ui.ClickButton(Builder::kCloseButton)); }, 1},
      {"the bar (back key, upgrade button)", [](UpgradeUITestWorld& w) {
         // The bar closes the panel and then sends the event, so the event reaches a panel already
         // closed and must not ask for a second interstitial.
         w.Panel().CloseUpgradeUI();
         w.mediator->DispatchEvent<Plumvale2::UIService::Events::CloseBottomUIEvent>();
       }, 1},
      {"shop or hard-currency counter", [](UpgradeUITestWorld& w) { w.Panel().CloseUpgradeUI(); }, 0},
      {"growing the tree", [](UpgradeUITestWorld& w) {
         // Exactly the price, so that the click does grow the tree; a refused growth would leave
         // the panel open.
         w.SetMoney(w.game.economy->GetTreeUpgradeCost());
         ASSERT_TRUE(w.ui.ClickButton(Builder::kGrowTreeButton));
       }, 1},
  };
  OpenOnFirstBranch();
  int closeBottom = 0;
  world.mediator->RegisterEventCallback<Plumvale2::UIService::Events::CloseBottomUIEvent>(
      [&](const Plumvale2::UIService::Events::CloseBottomUIEvent*) { ++closeBottom; });
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    // Each path starts from an open panel. The first pass opens it while it is already open, the
    // later ones after the close before them.
    world.ShowTree();
    world.Open();
    ASSERT_TRUE(world.Panel().IsOpen());
    // One refresh for each active branch and one for the grow button.
    EXPECT_EQ(world.Controller().RefreshCount(), world.game.economy->GetActiveBranches().size() + 1);
    // Both counts start after the opening, so they hold only what this close causes.
    world.ads->interstitialsShown.clear();
    closeBottom = 0;
    path.close(world);
    world.harness().Step();
    EXPECT_EQ(world.ads->interstitialsShown, std::vector<std::string>{"close_upgrade_screen"});
    EXPECT_EQ(closeBottom, path.closeBottomEvents);
    EXPECT_FALSE(world.Panel().IsOpen());
    EXPECT_FALSE(world.Panel().modal->ActiveSelf());
    EXPECT_EQ(world.Controller().RefreshCount(), 0u);
    EXPECT_EQ(PooledButtonsInUse(), 0);
    // A second close is no close: no second interstitial.
    world.Panel().CloseUpgradeUI();
    EXPECT_EQ(world.ads->interstitialsShown.size(), 1u);
    // Money changes after the close touch no returned button.
    world.SetMoney(world.Money() + 1);
  }
}

TEST_F(UpgradePanelTest, OpeningAnOpenPanelReturnsItsButtonsFirst) {
  OpenOnFirstBranch();
  world.player.GrowTree();
  world.ShowTree();
  world.Open();
  // The finish rebuilds the buttons of an open panel, so the next opening starts from a full set.
  // A button not returned then would show as a surplus in the counts below.
  FinishTransition();
  const std::size_t branches = world.game.economy->GetActiveBranches().size();
  // With no active branch the loop at the end would check nothing and still pass.
  ASSERT_GE(branches, 1u);
  world.Open();
  EXPECT_EQ(world.Panel().BranchUpgradeButtons().size(), branches);
  EXPECT_EQ(PooledButtonsInUse(), static_cast<int>(branches) + 1);
  EXPECT_EQ(world.Controller().RefreshCount(), branches + 1);
  // Each button sits at its branch's upgrade point, on the world canvas.
  for (const auto& branch : world.game.economy->GetActiveBranches()) {
    const auto position = ButtonOf(branch->Name()).gameObject()->GetTransform().Position();
    EXPECT_FLOAT_EQ(position.x, branch->GetUpgradeButtonPosition().x) << branch->Name();
    EXPECT_FLOAT_EQ(position.y, branch->GetUpgradeButtonPosition().y) << branch->Name();
  }
}

TEST_F(UpgradePanelTest, GrowingChecksTheNextBranchMoneyAndRankBeforePaying) {
  world.StartGame();
  auto quests = std::make_shared<RankOnlyQuests>();
  // The rank starts at 0, so the branches that need no rank can be grown and the first one that
  // needs rank 1 is locked.
  ServiceLocator::GameServices::RegisterService<Quests::IQuestManager>(quests);
  world.ShowTree();
  world.Open();
  ASSERT_EQ(world.Read(Builder::kGrowTreePrice), "Grow " + CurrencyAbbreviator::Abbreviate(world.game.economy->GetTreeUpgradeCost()));

  // Short of the price: the button is off, and a grow that gets through anyway takes nothing.
  world.SetMoney(world.game.economy->GetTreeUpgradeCost() - 0.01);
  EXPECT_FALSE(world.Panel().GrowTreeButton()->GrowTreeButton->Interactable());
  // Called past the switched-off button, to show that GrowTree checks the price itself.
  world.Controller().GrowTree();
  EXPECT_EQ(world.Money(), world.game.economy->GetTreeUpgradeCost() - 0.01);
  EXPECT_FALSE(world.game.economy->HasActiveBranch());
  EXPECT_TRUE(world.Panel().IsOpen());

  // Through the first tier, to the first branch that needs rank 1.
  world.SetMoney(1e15);
  while (world.game.economy->GetRankToUnlockNextBranch() == 0) ASSERT_TRUE(world.player.GrowTree());
  // The growths above may have started a transition, which switches the buttons off as well.
  // Finishing it leaves the rank as the reason for the locked button.
  FinishTransition();
  world.Open();
  const double money = world.Money();
  // Kept across the rank event on purpose: the button already shown must change its state, without
  // the panel being built again.
  auto* grow = world.Panel().GrowTreeButton().Get();
  world.harness().Step();
  EXPECT_TRUE(grow->GrowButtonAnimator->IsInState(Animations::GrowTreeButtonAnimations::LOCKED_ANIMATION));
  EXPECT_FALSE(grow->GrowTreeButton->Interactable());
  EXPECT_EQ(world.Read(Builder::kGrowTreeRank), "1");
  const auto next = world.game.economy->GetNextBranch();
  world.Controller().GrowTree();
  EXPECT_EQ(world.Money(), money);
  EXPECT_FALSE(next->IsActive());

  // The rank arrives while the panel is open.
  quests->rank = 1;
  // The new rank alone refreshes nothing; this event makes the controller update the grow button.
  world.mediator->DispatchEvent<Plumvale2::UIService::Events::TreeRankUpUIEvent>();
  world.harness().Step();
  EXPECT_TRUE(grow->GrowButtonAnimator->IsInState(Animations::GrowTreeButtonAnimations::UNLOCKED_ANIMATION));
  EXPECT_TRUE(grow->GrowTreeButton->Interactable());
  // Read before the click, since growing moves on to the next branch and its price.
  const double cost = world.game.economy->GetTreeUpgradeCost();
  world.questActions.clear();
  ASSERT_TRUE(world.ui.ClickButton(Builder::kGrowTreeButton));
  EXPECT_EQ(world.Money(), money - cost);
  EXPECT_TRUE(next->IsActive());
  EXPECT_EQ(world.questActions.front(), "Upgrade/Tree/UnlockBranch:" + next->Name() + "=1");
  EXPECT_FALSE(world.Panel().IsOpen());
}

TEST_F(UpgradePanelTest, AFullyGrownTreeShowsItsOwnTextAndAClickTakesNothing) {
  world.StartGame();
  // Enough for all the growths, so the loop ends because no branch is left and not for lack of
  // money.
  world.SetMoney(1e300);
  while (world.game.economy->GetNextBranch()) ASSERT_TRUE(world.player.GrowTree());
  FinishTransition();
  world.Open();
  world.harness().Step();
  auto* grow = world.Panel().GrowTreeButton().Get();
  EXPECT_EQ(world.Read(Builder::kGrowTreePrice), "Fully grown");
  EXPECT_NE(world.Read(Builder::kGrowTreePrice), "x5");
  EXPECT_TRUE(grow->GrowButtonAnimator->IsInState(Animations::GrowTreeButtonAnimations::UNLOCKED_ANIMATION));
  EXPECT_EQ(grow->TreeRankToUnlock->GetText(), "0");
  const double money = world.Money();
  // The button is still on, because a cost of 0 is always covered by this balance. The click gets
  // through, and GrowTree returns at the missing next branch before it pays or closes the panel.
  ASSERT_TRUE(world.ui.ClickButton(Builder::kGrowTreeButton));
  EXPECT_EQ(world.Money(), money);
  EXPECT_TRUE(world.Panel().IsOpen());
}

TEST_F(UpgradePanelTest, BranchButtonsAreOffDuringAStageTransitionUntilTheTreeViewFinishes) {
  world.StartGame();
  world.SetMoney(1e6);
  world.ShowTree();
  // Grow until a stage completes, through the panel.
  const int stage = world.game.economy->GetCurrentTier()->CurrentStage;
  // Each growth closes the panel, so it has to be opened again for the next click. The loop ends
  // with the growth that completes the stage, before its transition is reported finished.
  while (world.game.economy->GetCurrentTier()->CurrentStage == stage) {
    world.ShowTree();
    world.Open();
    ASSERT_TRUE(world.ui.ClickButton(Builder::kGrowTreeButton));
  }
  // Opened while the transition still runs, so the buttons are built switched off from the start.
  world.Open();
  const auto branch = world.FirstBranch();
  EXPECT_TRUE(world.Controller().TreeTransitionRunning());
  EXPECT_FALSE(ButtonOf(branch->Name()).UpgradeButton->Interactable());
  EXPECT_FALSE(world.Panel().GrowTreeButton()->GrowTreeButton->Interactable());
  const int level = branch->UpgradeLevel();
  // The same refusal without the button: the controller checks the transition itself.
  world.Controller().TryUpgradeBranch(*branch);
  EXPECT_EQ(branch->UpgradeLevel(), level);

  // The tree view has rebuilt the stage: the buttons stand at the new places and work again.
  FinishTransition();
  EXPECT_FALSE(world.Controller().TreeTransitionRunning());
  // Looked up again, because the finish returned the earlier buttons and built new ones.
  EXPECT_TRUE(ButtonOf(branch->Name()).UpgradeButton->Interactable());
  EXPECT_EQ(world.Panel().BranchUpgradeButtons().size(), world.game.economy->GetActiveBranches().size());
}

TEST_F(UpgradePanelTest, WithoutAnActiveBranchTheTouchCardIsHidden) {
  world.StartGame();
  world.Open();
  EXPECT_FALSE(world.Card().gameObject()->ActiveSelf());
  // Whether the card is hidden is worked out on opening, so the panel is closed and opened again
  // to take in the new branch.
  ASSERT_TRUE(world.ui.ClickButton(Builder::kCloseButton));
  world.player.GrowTree();
  world.ShowTree();
  world.Open();
  EXPECT_TRUE(world.Card().gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace Plumvale2::GameEconomy::UI
