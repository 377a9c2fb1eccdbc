// The overseer collection as the bottom bar shows it: the two lists in their order, cards kept
// between showings, unlocks while it is shown, the level-up tag, the analytics, and a card
// opening the level-up popup once however often it is tapped.
#include "overseers/ui/overseer_screen_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "foundation/events/ui_events.h"
#include "foundation/ui_mediator.h"
#include "overseers/ui/manager_popup_scene.h"
#include "engine/button.h"
#include "overseers/ui/overseer_level_up_popup.h"
#include "overseers/ui/overseer_level_up_scene_arguments.h"
#include "overseers/ui/overseer_screen_builder.h"
#include "overseers/ui/overseer_screen_scroll_view.h"
#include "overseers/ui/overseer_ui_test_world.h"

namespace Plumvale2::OverseerService::UI {
namespace {

using plumtest::Config;

// Each level costs one token and 10 apples.
OverseerConfig Pictured(std::string id, std::string rarity, int maxLevel = 5) {
  // The asset names below are built from the id, so each overseer has its own picture, avatar and
  // sprite.
  auto rows = plumtest::LevelRows(maxLevel);
  for (auto& row : rows) row.FruitCosts = {{"Fruit_Apple", 10}};
  OverseerConfig config = Config(id, std::move(rarity), maxLevel, plumtest::Table(std::move(rows)));
  config.CardImagePrefab = "Card_" + id;
  config.Avatar = "Avatar_" + id;
  config.InGameSprite = "Overseers/" + id;
  return config;
}

// Ordinal order would put "Bea" before "adam" and "dora" after "Eve"; the culture-aware one
// compares letters regardless of case first.
std::vector<OverseerConfig> Team() {
  // Listed in neither of the orders the screen uses, so a list left unsorted fails the first test.
  return {Pictured("Bea", "Common"), Pictured("adam", "Common"), Pictured("leo", "Legendary"),
          Pictured("rose", "Rare"), Pictured("dora", "Common"), Pictured("Eve", "Uncommon")};
}

// Each test gets its own world, mediator and loaded screen, with nothing unlocked yet; the tests
// unlock first, then call Show.
class CollectionTest : public ::testing::Test {
 protected:
  // The mediator is registered before the scene loads, so it is in place when
  // OverseerScreenBuilder runs. The scene function sets screen, which stays null until the load
  // has called it.
  CollectionTest() {
    mediator->Init();
    ServiceLocator::GameServices::RegisterService<UIService::IUIMediator>(mediator);
    opened = mediator->RegisterEventCallback<UIService::Events::OpenFullScreenMenuUIEvent>(
        [this](const UIService::Events::OpenFullScreenMenuUIEvent*) { ++menuOpenedEvents; });
    LevelUpPopup::ManagerPopupScene::Register();
    engine::SceneManager::Register("CollectionTest", [this](engine::Scene& scene) {
      engine::GameObject* canvas = scene.CreateObject("TestCanvas");
      canvas->AddComponent<engine::Canvas>();
      screen = OverseerScreenBuilder::Build(*canvas);
    });
    world.loader->LoadScene("CollectionTest", engine::LoadMode::Additive);
    world.harness().Step();
  }
  ~CollectionTest() override { mediator->Reset(); }

  OverseerScreenScrollView* scrollView() {
    return screen->gameObject()->GetComponentInChildren<OverseerScreenScrollView>(true);
  }
  std::vector<std::string> Unlocked() {
    std::vector<std::string> ids;
    for (auto* cell : scrollView()->UnlockedCells()) ids.push_back(cell->GetOverseerId());
    return ids;
  }
  std::vector<std::string> Locked() {
    std::vector<std::string> ids;
    for (auto* cell : scrollView()->LockedCells()) ids.push_back(cell->GetOverseerId());
    return ids;
  }
  // Giving tokens is what unlocks an overseer here, and they stay on the card: one plain Unlock
  // leaves a count of 1.
  void Unlock(const std::string& id, int tokens = 1) { world.overseers.service->AddOverseerToken(id, tokens); }
  // As the bottom bar does, through the handle it holds.
  void Show() {
    // A failed ASSERT_TRUE returns from Show only; the calling test goes on.
    engine::Handle<Hud::IFullScreenMenu> menu(screen);
    ASSERT_TRUE(menu);
    menu->Show();
    world.harness().Step();
  }
  // Looks at the card's direct children only, and a card without the tag reads as false. The card
  // must be in the scene, since its children are read straight away.
  bool TagShown(const std::string& id) {
    auto* card = engine::GameObject::Find(OverseerScreenScrollView::kCardPrefix + id);
    for (auto* child : card->Children())
      if (child->Name() == OverseerScreenBuilder::kLevelUpTag) return child->ActiveSelf();
    return false;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  plumtest::OverseerUiTestWorld world{Team()};
  std::shared_ptr<UIService::UIMediator> mediator = std::make_shared<UIService::UIMediator>();
  KXUnity::Events::ListenerToken opened;
  int menuOpenedEvents = 0;
  OverseerScreenUI* screen = nullptr;
};

TEST_F(CollectionTest, ListsUnlockedByRarityThenIdAndLockedByIdDescendingInTheCultureAwareOrder) {
  for (const char* id : {"Bea", "adam", "leo", "rose"}) Unlock(id);
  Show();
  // Legendary comes first, then Rare, then the two Common ones by id, adam before Bea. By
  // character codes Bea would precede adam, and dora would precede Eve in the descending list, so
  // both expectations depend on the culture-aware order.
  EXPECT_EQ(Unlocked(), (std::vector<std::string>{"leo", "rose", "adam", "Bea"}));
  EXPECT_EQ(Locked(), (std::vector<std::string>{"Eve", "dora"}));
  // The first card is the legendary one, with its one token.
  EXPECT_EQ(world.ui.ReadText("OverseerScreenCardTokens"), "1");
}

TEST_F(CollectionTest, ReusesItsCardsAndUnlocksMoveAcrossWhileItIsShown) {
  Unlock("leo");
  Show();
  // These hold the cell pointers, so the later checks compare the card objects themselves and not
  // the ids they show.
  const auto firstCards = scrollView()->UnlockedCells();
  const auto lockedCards = scrollView()->LockedCells();
  ASSERT_EQ(firstCards.size(), 1u);
  ASSERT_EQ(lockedCards.size(), 5u);

  // Shown: the newly unlocked overseer leaves the locked list at once.
  Unlock("Bea");
  world.harness().Step();
  EXPECT_EQ(Unlocked(), (std::vector<std::string>{"leo", "Bea"}));
  // The locked list was rose, Eve, dora, Bea, adam; taking Bea out leaves four, and the first card
  // still shows rose.
  EXPECT_EQ(Locked(), (std::vector<std::string>{"rose", "Eve", "dora", "adam"}));
  EXPECT_EQ(scrollView()->UnlockedCells()[0], firstCards[0]) << "the first card is kept";
  EXPECT_EQ(scrollView()->LockedCells()[0], lockedCards[0]);

  // Hidden and shown again: the same cards.
  screen->Close();
  world.harness().Step();
  Show();
  EXPECT_EQ(scrollView()->UnlockedCells()[0], firstCards[0]);
  // Still two: showing again rebinds the cards and adds none.
  EXPECT_EQ(scrollView()->UnlockedCells().size(), 2u);
}

TEST_F(CollectionTest, TheLockedTitleGoesWithTheLastLockedOverseerAndStaysGone) {
  // All but Eve, so the title is still up before the last unlock.
  for (const char* id : {"Bea", "adam", "leo", "rose", "dora"}) Unlock(id);
  Show();
  ASSERT_NE(engine::GameObject::Find(OverseerScreenBuilder::kLockedTitle), nullptr);
  Unlock("Eve");
  world.harness().Step();
  EXPECT_EQ(engine::GameObject::Find(OverseerScreenBuilder::kLockedTitle), nullptr);
  EXPECT_TRUE(Locked().empty());
  screen->Close();
  // Setup runs again here with no locked overseers and must not bring the title back.
  Show();
  EXPECT_EQ(engine::GameObject::Find(OverseerScreenBuilder::kLockedTitle), nullptr);
  EXPECT_EQ(Unlocked().size(), 6u);
}

TEST_F(CollectionTest, OverseerMenuIsSentOncePerShowingAndTheBusHearsEveryOpening) {
  Unlock("leo");
  Show();
  // Already shown, so this opening is told to the bus but not logged: one "overseer_menu" against
  // two events.
  Show();
  EXPECT_EQ(world.overseers.Events("overseer_menu").size(), 1u);
  EXPECT_EQ(menuOpenedEvents, 2);
  screen->Close();
  Show();
  EXPECT_EQ(world.overseers.Events("overseer_menu").size(), 2u);
}

TEST_F(CollectionTest, TheLevelUpTagShowsAsSoonAsTheFruitArrivesWithoutReopening) {
  // Two tokens cover the one a level costs, so the apples alone decide the tag. Fruit sets the
  // stock and does not add to it: 9 is one short, 10 is enough, 3 takes the tag away.
  Unlock("leo", 2);
  world.Fruit("Fruit_Apple", 9);
  Show();
  EXPECT_FALSE(TagShown("leo"));
  world.Fruit("Fruit_Apple", 10);
  EXPECT_TRUE(TagShown("leo"));
  world.Fruit("Fruit_Apple", 3);
  EXPECT_FALSE(TagShown("leo"));
}

TEST_F(CollectionTest, ACardTappedTwiceOpensOneLevelUpPopupAndReportsThePick) {
  Unlock("leo");
  Show();
  const std::string card = std::string(OverseerScreenScrollView::kCardPrefix) + "leo";
  // Both taps land before the popup is up.
  auto* button = engine::GameObject::Find(card)->GetComponent<engine::Button>();
  button->onClick.Invoke();
  button->onClick.Invoke();
  world.harness().Step(3);
  int popups = 0;
  // The comparison adds 1 for each open scene with the popup's name, so a second popup would make
  // it 2.
  for (auto* scene : engine::SceneManager::OpenScenes()) popups += scene->Name() == LevelUpPopup::OverseerLevelUpPopup::kSceneName;
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(world.loader->GetSceneArgumentsAs<LevelUpPopup::OverseerLevelUpSceneArguments>(
                LevelUpPopup::OverseerLevelUpPopup::kSceneName)->OverseerId, "leo");
  EXPECT_EQ(world.overseers.Events("overseer_menu_pick").size(), 2u) << "each tap is a pick";
}

}  // namespace
}  // namespace Plumvale2::OverseerService::UI
