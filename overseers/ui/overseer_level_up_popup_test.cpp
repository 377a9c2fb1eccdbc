// "ManagerPopup" as a player uses it: opened for an overseer with tokens and fruit, levelled up
// with its button, closed by its button or the back key; shown again after being hidden; and
// opened without what it needs.
#include "overseers/ui/overseer_level_up_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log_capture.h"
#include "engine/text.h"
#include "overseers/overseer_dao.h"
#include "engine/canvas.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "overseers/ui/manager_popup_scene.h"
#include "overseers/ui/overseer_card_builder.h"
#include "overseers/ui/overseer_level_up_popup_opener.h"
#include "overseers/ui/overseer_level_up_scene_arguments.h"
#include "overseers/ui/overseer_ui_test_world.h"
#include "storage/credits_dao.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {
namespace {

// OpenFor, IsOpen and the opener in the last test all go by this one scene name.
constexpr const char* kPopup = OverseerLevelUpPopup::kSceneName;
constexpr const char* kGaia = "golden_gaia";  // legendary, rank-ups every 5 levels up to 75, MaxLevel 80

// Looked up anew at each call, so a check after a Step sees the objects as they are then.
engine::GameObject* Find(const std::string& name) { return engine::GameObject::Find(name); }
std::string RawText(const std::string& name) {
  auto* go = Find(name);
  return go && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->GetText() : "<none>";
}
// Has no null check, unlike RawText: the named object must exist and carry an Image.
std::string Sprite(const std::string& name) { return Find(name)->GetComponent<engine::Image>()->GetSprite().name; }

// GoogleTest builds a new fixture for each test, so balances, levels and open scenes do not pass
// from one test to the next.
class ManagerPopupTest : public ::testing::Test {
 protected:
  // Runs after the world member is built and before the test body, so the scene is registered by
  // the time OpenFor asks for it.
  ManagerPopupTest() { ManagerPopupScene::Register(); }

  void OpenFor(const std::string& id) { world.Open(kPopup, std::make_shared<OverseerLevelUpSceneArguments>(id)); }
  std::string Read(const std::string& name) { return world.ui.ReadText(name).value_or("<none>"); }
  OverseerInfo& Gaia() { return world.overseers.Overseer(kGaia); }
  double Balance(const std::string& credit) { return world.overseers.wallet->GetCreditValue(credit); }
  // The fruit cells' texts, in order, markup kept.
  std::vector<std::string> FruitCells() {
    std::vector<std::string> texts;
    // Cells that are hidden or waiting to be destroyed are skipped, as they can still hang under
    // the parent after a refresh. In each cell, child 1 holds the text.
    for (auto* cell : Find("ManagerPopupFruitCosts")->Children())
      if (cell->ActiveSelf() && !cell->IsDestroyPending())
        texts.push_back(cell->GetChild(1)->GetComponent<engine::Text>()->GetText());
    return texts;
  }
  std::vector<std::string> Stars() {
    std::vector<std::string> sprites;
    // Stars count from 1 and children from 0, so star 1 is child 0 and star 5 is child 4.
    for (int i = 1; i <= 5; ++i) sprites.push_back(Find("ManagerPopupStars")->GetChild(i - 1)->GetComponent<engine::Image>()->GetSprite().name);
    return sprites;
  }
  // The presses all come before the single Step, so LevelUp(4) pays for four levels within one
  // frame. ASSERT_TRUE returns from this helper only: after a refused press the Step is skipped,
  // but the calling test goes on.
  void LevelUp(int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(world.ui.ClickButton("ManagerPopupLevelUpButton"));
    world.harness().Step();
  }
  template <typename Row>
  std::vector<Row> Stored() {
    return world.overseers.StoredRows<Row>();
  }

  plumtest::OverseerUiTestWorld world;
};

const std::string kBronze = OverseerStarsIndicatorUI::kBronzeStarSprite;
const std::string kEmpty = OverseerStarsIndicatorUI::kEmptyStarSprite;

// Follows one overseer from level 1 to 7, checking what is shown, what is paid and what is stored.
// Apple costs rise by 3 a level (8, 11, 14, 17, 20, 23), and the steps from levels 5 and 6 take
// two tokens each, so 8 tokens last for exactly six presses.
TEST_F(ManagerPopupTest, APlayerLevelsAnOverseerUpToItsFirstStar) {
  world.overseers.service->AddOverseerToken(kGaia, 8);
  world.Fruit("Fruit_Apple", 100);
  world.Fruit("Fruit_Orange", 5);
  OpenFor(kGaia);
  ASSERT_TRUE(world.IsOpen(kPopup));

  EXPECT_EQ(Read("ManagerPopupTitle"), "Golden Gaia");
  EXPECT_EQ(Read("ManagerPopupLevelText"), "1");
  EXPECT_EQ(Read("ManagerPopupMultiplierText"), "2");  // rarity boost 2 x level boost 1
  EXPECT_EQ(Read("ManagerPopupMoneyCollectorText"), "20%");
  EXPECT_EQ(Read("ManagerPopupFruitCollectorText"), "2");  // 60 / 30 s
  EXPECT_EQ(Read("ManagerPopupRarityText"), "Legendary");
  EXPECT_EQ(Read("ManagerPopupCardLevel"), "Lv. 1");
  EXPECT_EQ(Read("ManagerPopupCardTokens"), "8");
  EXPECT_EQ(Read("ManagerPopupStateLabel"), "Next level");
  EXPECT_EQ(Read("ManagerPopupLevelUpButtonLabel"), "Level up");
  EXPECT_EQ(RawText("ManagerPopupTokenCostText"), "8/1");
  EXPECT_EQ(FruitCells(), (std::vector<std::string>{"100/8"}));
  EXPECT_EQ(Stars(), std::vector<std::string>(5, kEmpty));
  EXPECT_FLOAT_EQ(Find("ManagerPopupStarBarFill")->GetComponent<engine::Image>()->FillAmount(), 0);
  EXPECT_EQ(Sprite("ManagerPopupGoalStar"), kBronze);

  LevelUp(4);  // pays 8 + 11 + 14 + 17 apples and 4 tokens
  EXPECT_EQ(Gaia().Level(), 5);
  EXPECT_EQ(Balance("Fruit_Apple"), 50);
  EXPECT_EQ(Gaia().TokenCount(), 4);
  // Level 5 is the last before a rank-up, so the next step also asks for a second fruit and for 2
  // tokens in place of 1.
  EXPECT_EQ(Read("ManagerPopupStateLabel"), "Next level earns a star!");
  EXPECT_EQ(FruitCells(), (std::vector<std::string>{"50/20", "5/2"}));
  EXPECT_EQ(RawText("ManagerPopupTokenCostText"), "4/2");
  EXPECT_FLOAT_EQ(Find("ManagerPopupStarBarFill")->GetComponent<engine::Image>()->FillAmount(), 1);

  // This press earns the star: apples go from 50 to 30, oranges from 5 to 3 and tokens from 4 to
  // 2.
  LevelUp();
  EXPECT_EQ(Gaia().Level(), 6);
  EXPECT_EQ(Gaia().TokenCount(), 2);
  EXPECT_EQ(Balance("Fruit_Apple"), 30);
  EXPECT_EQ(Balance("Fruit_Orange"), 3);
  EXPECT_EQ(Gaia().Rank(), 1);
  // The level and the fruit it cost are on file together, without waiting for the wallet's
  // delayed save (a second after a change here).
  const auto rows = Stored<OverseerDAO>();
  const auto gaia = std::find_if(rows.begin(), rows.end(), [](const OverseerDAO& row) { return row.Id == kGaia; });
  // Must be an ASSERT, since the lines below dereference the iterator.
  ASSERT_NE(gaia, rows.end());
  EXPECT_EQ(gaia->Level, 6);
  EXPECT_EQ(gaia->TokenCount, 2);
  // No balance here is negative, so -1 left in place shows that the credit has no stored row.
  double apples = -1;
  double oranges = -1;
  for (const auto& credit : Stored<KorvixGames::CreditsDAO>()) {
    if (credit.CreditId == "Fruit_Apple") apples = credit.CreditValue;
    if (credit.CreditId == "Fruit_Orange") oranges = credit.CreditValue;
  }
  EXPECT_EQ(apples, 30);
  EXPECT_EQ(oranges, 3);

  EXPECT_EQ(Stars(), (std::vector<std::string>{kBronze, kEmpty, kEmpty, kEmpty, kEmpty}));
  EXPECT_EQ(Read("ManagerPopupLevelText"), "6");
  EXPECT_EQ(Read("ManagerPopupMultiplierText"), "4.5");
  // Level 6 is one step into the five levels between rank-ups, 1 / 5 = 0.2.
  EXPECT_FLOAT_EQ(Find("ManagerPopupStarBarFill")->GetComponent<engine::Image>()->FillAmount(), 0.2f);
  EXPECT_EQ(Sprite("ManagerPopupGoalStar"), kBronze);
  // The orange cell must be gone again: level 6 asks for apples only.
  EXPECT_EQ(FruitCells(), (std::vector<std::string>{"30/23"}));
  // The rising texts of the last level: 2 x (2.25 - 1.6), (0.251 - 0.241) x 100, 2.11 - 2.08.
  std::vector<std::string> risen;
  for (const char* holder : {"ManagerPopupBonusFeedback", "ManagerPopupMoneyFeedback", "ManagerPopupFruitFeedback"}) {
    auto children = Find(holder)->Children();
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(children.empty()) << holder;
    // The newest text is the last child; those of the earlier presses may still stand before it.
    risen.push_back(children.back()->GetChild(0)->GetComponent<engine::Text>()->GetText());
  }
  EXPECT_EQ(risen, (std::vector<std::string>{"+1.3", "+1", "+0.03"}));
  world.harness().StepSeconds(2.5);
  EXPECT_EQ(Find("ManagerPopupBonusFeedback")->ChildCount(), 0u) << "the rising texts go after their fade time";

  // Two tokens and 30 apples pay level 6 (23 apples); then the button is off until more arrive.
  LevelUp();
  EXPECT_EQ(Gaia().Level(), 7);
  EXPECT_FALSE(world.ui.ClickButton("ManagerPopupLevelUpButton")) << "0 tokens of 2: the button is off";
  EXPECT_EQ(Gaia().Level(), 7);
  // Only the amount owned is wrapped in the red tag, and only when it falls short; the cost after
  // the slash stays plain.
  EXPECT_EQ(RawText("ManagerPopupTokenCostText"), "<color=#DB2929FF>0</color>/2");
}

// Three tokens are more than the one needed, so the apples alone decide whether the button works.
TEST_F(ManagerPopupTest, TheButtonFollowsTheWalletOncePerFrame) {
  world.overseers.service->AddOverseerToken(kGaia, 3);
  world.Fruit("Fruit_Apple", 7);
  OpenFor(kGaia);
  EXPECT_FALSE(world.ui.ClickButton("ManagerPopupLevelUpButton")) << "7 apples of 8";
  EXPECT_EQ(FruitCells(), (std::vector<std::string>{"<color=#DB2929FF>7</color>/8"}));
  // Sets the balance and does not add to it, as the 8/8 below shows. The popup takes the change up
  // in the next frame, hence the Step before the check.
  world.Fruit("Fruit_Apple", 8);
  world.harness().Step();
  EXPECT_EQ(FruitCells(), (std::vector<std::string>{"8/8"}));
  LevelUp();
  EXPECT_EQ(Gaia().Level(), 2);
  EXPECT_EQ(Balance("Fruit_Apple"), 0);
}

// Hiding and showing must not attach the button or the listeners a second time. If one press
// counted twice, the overseer would reach level 3 with 3 tokens and 100 - 8 - 11 = 81 apples, in
// place of level 2 with 4 tokens and 92.
TEST_F(ManagerPopupTest, ShownAgainAfterBeingHiddenItIsSetUpOnceAndAPressLevelsOnce) {
  world.overseers.service->AddOverseerToken(kGaia, 5);
  world.Fruit("Fruit_Apple", 100);
  OpenFor(kGaia);
  // Created after the opening, so the counts below concern the hiding and showing.
  engine::LogCapture log;
  engine::GameObject* root = Find(kPopup);
  root->SetActive(false);
  world.harness().Step();
  root->SetActive(true);
  world.harness().Step();
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

  LevelUp();
  EXPECT_EQ(Gaia().Level(), 2);
  EXPECT_EQ(Gaia().TokenCount(), 4);
  EXPECT_EQ(Balance("Fruit_Apple"), 92);
  EXPECT_EQ(Find("ManagerPopupBonusFeedback")->ChildCount(), 1u) << "one rising text per level gained";
}

// Closes the popup in both ways and checks each time that nothing of it stays behind. The exit
// count tells who received the back key: it rises when the key gets past the popup and stays put
// when the popup takes it.
TEST_F(ManagerPopupTest, TheCloseButtonAndTheBackKeyCloseItByItsOwnName) {
  world.overseers.service->AddOverseerToken(kGaia, 1);
  OpenFor(kGaia);
  ASSERT_TRUE(world.ui.ClickButton("ManagerPopupCloseButton"));
  world.harness().StepSeconds(0.5);  // the "Out" animation ends in "ClosePopup"
  EXPECT_FALSE(world.IsOpen(kPopup));
  // The opener refuses to open while this record is stored, so one left behind would block later
  // openings.
  EXPECT_EQ(world.loader->GetSceneArguments(kPopup), nullptr);
  world.backKey->ExecuteBackKey();
  EXPECT_EQ(world.exitPopupsAsked, 1) << "the popup let go of the back key";

  world.harness().StepSeconds(1);
  OpenFor(kGaia);
  ASSERT_TRUE(world.IsOpen(kPopup));
  world.backKey->ExecuteBackKey();
  world.harness().Step(2);
  EXPECT_FALSE(world.IsOpen(kPopup));
  // Still 1 from the first half: this press went to the popup and did not ask to exit.
  EXPECT_EQ(world.exitPopupsAsked, 1);
}

// Each case must log its own error and close the popup without an exception. The overseer gets no
// token in this test, which is what leaves it locked for the second case.
TEST_F(ManagerPopupTest, WithoutItsRecordOrForALockedOverseerItSaysSoAndCloses) {
  struct Case {
    const char* what;
    std::shared_ptr<SceneManagement::SceneArguments> args;
    const char* logged;
  };
  for (const Case& c : {Case{"no record", nullptr, "opened without its OverseerLevelUpSceneArguments"},
                        Case{"locked", std::make_shared<OverseerLevelUpSceneArguments>(kGaia), "no unlocked overseer"},
                        Case{"unknown", std::make_shared<OverseerLevelUpSceneArguments>("nobody"), "\"nobody\""}}) {
    // A new capture for each case, so an error logged by an earlier one cannot satisfy the check.
    engine::LogCapture log;
    world.Open(kPopup, c.args);
    world.harness().Step(2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged)) << c.what;
    EXPECT_FALSE(world.IsOpen(kPopup)) << c.what;
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u) << c.what;
  }
}

// Level 76 lies past the last rank-up at 75, so there is no further star to aim for, yet levels
// can still be bought. Level 80 is the maximum, where the cost goes and the button stops working.
TEST_F(ManagerPopupTest, ALegendaryOverseerPastItsLastStarShowsTheTopStarAndAtMaxLevelNoCost) {
  world.overseers.service->AddOverseerToken(kGaia, 1);
  // Written straight into the record before the popup opens, so the first set-up already reads it.
  Gaia().GetDAO().Level = 76;  // rank 15, four levels below MaxLevel
  engine::LogCapture log;
  OpenFor(kGaia);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
  EXPECT_EQ(Sprite("ManagerPopupGoalStar"), OverseerStarsIndicatorUI::kGoldStarSprite);
  EXPECT_EQ(Stars(), std::vector<std::string>(5, OverseerStarsIndicatorUI::kGoldStarSprite));
  EXPECT_EQ(Read("ManagerPopupStateLabel"), "Next level");
  EXPECT_TRUE(Find("ManagerPopupCost") != nullptr);

  // Writing the record tells nobody, so with the popup already open the notification has to be
  // sent by hand.
  Gaia().GetDAO().Level = 80;
  Gaia().NotifyValuesUpdated();
  world.harness().Step();
  EXPECT_EQ(Read("ManagerPopupStateLabel"), "Maximum level");
  EXPECT_EQ(Find("ManagerPopupCost"), nullptr) << "no cost at MaxLevel";
  EXPECT_FLOAT_EQ(Find("ManagerPopupStarBarFill")->GetComponent<engine::Image>()->FillAmount(), 1);
  EXPECT_FALSE(world.ui.ClickButton("ManagerPopupLevelUpButton"));
}

// Calls the opener directly, at the two moments when a second press must do nothing: before the
// scene has loaded, and while it is open.
TEST_F(ManagerPopupTest, ADoubleTapOnACardOpensOnePopup) {
  world.overseers.service->AddOverseerToken(kGaia, 1);
  auto collection = world.overseers.service->OverseerCollection();
  auto loader = world.loader;
  // The builder keeps its own copies of the shared pointers, because it runs when the scene loads
  // and not here.
  engine::SceneManager::Register("Collection", [collection, loader](engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateObject("CollectionCanvas");
    canvas->AddComponent<engine::Canvas>();
    auto* card = OverseerCardBuilder::Build(canvas, "CollectionCard", {0, 0}, collection);
    auto* button = card->gameObject()->AddComponent<engine::Button>();
    auto* opener = card->gameObject()->AddComponent<OverseerLevelUpPopupOpener>(card, loader);
    button->onClick.Add([opener] { opener->OpenLevelUpPopup(); });
    // The opener does nothing for a card with an empty overseer id, so the card needs its overseer
    // before the first press.
    card->SetOverseer(kGaia);
  });
  world.loader->LoadScene("Collection", engine::LoadMode::Additive);
  world.harness().Step(2);
  auto* opener = Find("CollectionCard")->GetComponent<OverseerLevelUpPopupOpener>();
  opener->OpenLevelUpPopup();
  // The scene is not loaded yet, so it is the record stored by the first call that turns this one
  // away.
  opener->OpenLevelUpPopup();  // the same frame
  world.harness().Step();
  opener->OpenLevelUpPopup();  // while it is open
  world.harness().Step(2);
  // Counted over the open scenes, since finding the popup by name would not reveal a second one.
  int popups = 0;
  for (auto* scene : engine::SceneManager::OpenScenes()) popups += scene->Name() == kPopup ? 1 : 0;
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(Read("ManagerPopupTitle"), "Golden Gaia");
}

}  // namespace
}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
