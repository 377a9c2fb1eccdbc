// "ManagerAssignPopup" as a player uses it from a tree top: the list in its order, one outline,
// confirm, the none card, the collection link, the back key, and the popup opened badly.
#include "overseers/ui/overseer_assign_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log_capture.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "foundation/events/ui_events.h"
#include "foundation/ui_mediator.h"
#include "overseers/ui/manager_assign_popup_scene.h"
#include "overseers/ui/overseer_assign_button.h"
#include "overseers/ui/overseer_assign_scene_arguments.h"
#include "overseers/ui/overseer_assign_screen_cell_none.h"
#include "overseers/ui/overseer_assign_scroll_view.h"
#include "overseers/ui/overseer_ui_test_world.h"
#include "overseers/ui/popup_layout.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {
namespace {

using Popup = ManagerAssignPopupScene;
constexpr const char* kScene = OverseerAssignButton::kSceneName;

// The id is copied into Config, not moved, because the three picture names below are still built
// from it.
OverseerConfig Pictured(std::string id, std::string rarity) {
  OverseerConfig config = plumtest::Config(id, std::move(rarity));
  config.CardImagePrefab = "Card_" + id;
  config.Avatar = "Avatar_" + id;
  config.InGameSprite = "Overseers/" + id;
  return config;
}

// By sort key: D (legendary) before C (rare); A and B are common.
std::vector<OverseerConfig> Team() {
  return {Pictured("A", "Common"), Pictured("B", "Common"), Pictured("C", "Rare"), Pictured("D", "Legendary"),
          Pictured("E", "Common")};
}

class AssignPopupTest : public ::testing::Test {
 protected:
  // The bus is registered and the scene added before any test opens the popup, and the overseers
  // are placed last, so every test starts from the same allocation.
  AssignPopupTest() {
    mediator->Init();
    ServiceLocator::GameServices::RegisterService<UIService::IUIMediator>(mediator);
    collectionAsked = mediator->RegisterEventCallback<UIService::Events::OpenOverseerCollectionUIEvent>(
        [this](const UIService::Events::OpenOverseerCollectionUIEvent*) { ++collectionRequests; });
    Popup::Register();
    // One token each unlocks these four. E gets none, which lets the list test show that a locked
    // overseer is left out.
    for (const char* id : {"A", "B", "C", "D"}) world.overseers.service->AddOverseerToken(id, 1);
    // A on tier 1, B on tier 0; C and D free; E locked.
    Allocation()->EquipOverseer("A", 1);
    Allocation()->EquipOverseer("B", 0);
    // Drops what the setup itself recorded, so that event counts in the tests cover only what
    // happens after the popup is asked for.
    world.overseers.journal->clear();
  }
  ~AssignPopupTest() override { mediator->Reset(); }

  std::shared_ptr<IOverseerTreeAllocation> Allocation() { return world.overseers.service->OverseerTreeAllocation(); }
  // The tier reaches the popup as a scene argument, the same record the tree top's button leaves
  // with the loader.
  void Open(int tier) { world.Open(kScene, std::make_shared<OverseerAssignSceneArguments>(tier)); }
  // Null while the popup is closed. Listed, Card and Outlined use the result unchecked, so they
  // need a successful Open first.
  OverseerAssignScrollView* List() {
    auto* go = engine::GameObject::Find(Popup::kPanel);
    return go ? go->GetComponent<OverseerAssignScrollView>() : nullptr;
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> ids;
    for (auto* card : List()->Cards()) ids.push_back(card->GetOverseerId());
    return ids;
  }
  OverseerScreenScrollViewCell* Card(const std::string& id) {
    for (auto* card : List()->Cards())
      if (card->GetOverseerId() == id) return card;
    return nullptr;
  }
  // The last trigger of the card's tag animator (on "AssignCardTag", as the card builder names it).
  static std::string LastTagTrigger(OverseerScreenScrollViewCell* card) {
    // Stays empty when no trigger was ever set, which is how the list test recognises a free
    // overseer.
    std::string last;
    for (auto* child : card->gameObject()->Children())
      if (child->Name() == "AssignCardTag")
        for (const auto& call : child->GetComponent<engine::Animator>()->Calls())
          if (call.method == "SetTrigger") last = call.parameter;
    return last;
  }
  // Also false when there is no none card at all, so a true result proves both that it exists and
  // that it is outlined.
  bool NoneOutlined() {
    auto* none = engine::GameObject::Find("AssignCardNone");
    return none && none->GetComponent<OverseerAssignScreenCellNone>()->OutlineShown();
  }
  // Gathers every outlined card, None first and then in list order. Comparing with a list of one
  // therefore also proves that no second card is outlined.
  std::vector<std::string> Outlined() {
    std::vector<std::string> ids;
    if (NoneOutlined()) ids.push_back("None");
    for (auto* card : List()->Cards())
      if (card->OutlineShown()) ids.push_back(card->GetOverseerId());
    return ids;
  }
  // A failed ASSERT_TRUE leaves only this helper, and the calling test runs on. The step
  // afterwards gives the tap's effects a frame before anything is checked.
  void Tap(const std::string& name) {
    ASSERT_TRUE(world.ui.ClickButton(name)) << name;
    world.harness().Step();
  }

  // Declared first, so it exists before the mediator and the listener token and outlives them
  // both.
  plumtest::OverseerUiTestWorld world{Team()};
  std::shared_ptr<UIService::UIMediator> mediator = std::make_shared<UIService::UIMediator>();
  KXUnity::Events::ListenerToken collectionAsked;
  int collectionRequests = 0;
};

TEST_F(AssignPopupTest, ListsNoneTheTiersOwnOverseerTheOnesOnOtherTiersThenTheFreeOnesBySortKey) {
  Open(1);
  ASSERT_NE(List(), nullptr);
  // A holds the opened tier 1 and leads, B works on tier 0 and follows, then come the free ones
  // with D ahead of C. E is locked and missing.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A", "B", "D", "C"}));
  EXPECT_EQ(LastTagTrigger(Card("A")), "Assigned");
  EXPECT_EQ(LastTagTrigger(Card("B")), "OnTree");
  EXPECT_EQ(LastTagTrigger(Card("D")), "");
  EXPECT_EQ(world.ui.ReadText("AssignCardTagText"), "Here now") << "the first label shown is the tier's own";
  // The outline on None is not a selection yet: A holds this tier, and confirming straight away
  // leaves it there.
  EXPECT_EQ(Outlined(), (std::vector<std::string>{"None"})) << "the none card starts as the visible choice";
  const auto opened = world.overseers.Events("overseer_assign_popup");
  ASSERT_EQ(opened.size(), 1u);
}

TEST_F(AssignPopupTest, ExactlyTheLastTappedCardIsOutlined) {
  Open(1);
  Tap("AssignCard_B");
  EXPECT_EQ(Outlined(), (std::vector<std::string>{"B"}));
  Tap("AssignCard_D");
  EXPECT_EQ(Outlined(), (std::vector<std::string>{"D"}));
  Tap(Popup::kNoneCard);
  EXPECT_EQ(Outlined(), (std::vector<std::string>{"None"}));
}

// B comes from tier 0 and replaces A on tier 1, so one confirm changes three things: B's tier, A's
// tier and the tier B left.
TEST_F(AssignPopupTest, ConfirmingBMovesItFromTierZeroAndLeavesANowhere) {
  Open(1);
  Tap("AssignCard_B");
  Tap(Popup::kConfirmButton);
  EXPECT_EQ(Allocation()->GetOverseerTierIndex("B"), 1);
  // The index -1 stands for an overseer that is on no tier.
  EXPECT_EQ(Allocation()->GetOverseerTierIndex("A"), -1);
  EXPECT_EQ(Allocation()->GetEquippedOverseerAt(0), nullptr);
  // Closing takes more than the one step Tap makes, so two more are run before the scene is looked
  // for.
  world.harness().Step(2);
  EXPECT_FALSE(world.IsOpen(kScene));
}

// D is tapped first so that None has a choice to replace. Tier 0 then ends up with neither B nor
// D, and A on tier 1 shows that other tiers are left alone.
TEST_F(AssignPopupTest, TheNoneCardEmptiesTheTier) {
  Open(0);
  Tap("AssignCard_D");
  Tap(Popup::kNoneCard);
  Tap(Popup::kConfirmButton);
  EXPECT_EQ(Allocation()->GetEquippedOverseerAt(0), nullptr);
  EXPECT_EQ(Allocation()->GetOverseerTierIndex("A"), 1);
}

TEST_F(AssignPopupTest, AConfirmWithoutASelectionChangesNothing) {
  Open(1);
  Tap(Popup::kConfirmButton);
  EXPECT_EQ(Allocation()->GetOverseerTierIndex("A"), 1);
  EXPECT_EQ(Allocation()->GetOverseerTierIndex("B"), 0);
  // The popup stays up, so the player can still choose a card.
  EXPECT_TRUE(world.IsOpen(kScene));
}

TEST_F(AssignPopupTest, TheCollectionLinkAsksTheBarForTheCollectionAndCloses) {
  Open(0);
  Tap(Popup::kCollectionButton);
  world.harness().Step(2);
  // The popup only publishes a request on the bus; the fixture's listener counts it in place of
  // the bar.
  EXPECT_EQ(collectionRequests, 1);
  EXPECT_FALSE(world.IsOpen(kScene));
}

TEST_F(AssignPopupTest, TheBackKeyClosesThePopupRatherThanAskingToExit) {
  Open(0);
  world.backKey->ExecuteBackKey();
  world.harness().Step(2);
  EXPECT_FALSE(world.IsOpen(kScene));
  // The first press was taken by the popup and did not also reach the exit question.
  EXPECT_EQ(world.exitPopupsAsked, 0);
  // Once closed, the back key is the game's again.
  world.harness().StepSeconds(1);
  world.backKey->ExecuteBackKey();
  EXPECT_EQ(world.exitPopupsAsked, 1);
}

TEST_F(AssignPopupTest, WithoutItsRecordThePopupSaysSoAndCloses) {
  // Capturing has to begin before the popup opens, because the error is logged during opening.
  engine::LogCapture log;
  world.Open(kScene, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "without its OverseerAssignSceneArguments"));
  world.harness().Step(2);
  EXPECT_FALSE(world.IsOpen(kScene));
}

// The tree top's button, in a scene of its own: both groups open the popup for its tier, and a
// double tap opens one.
TEST_F(AssignPopupTest, TheTreeTopButtonOpensOnePopupForItsTierOnADoubleTap) {
  // Filled in by the scene builder, which runs when the scene loads and not when it is registered;
  // hence the null check after the load.
  OverseerAssignButton* assign = nullptr;
  engine::SceneManager::Register("TreeTopTest", [&assign](engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateObject("TreeTopCanvas");
    canvas->AddComponent<engine::Canvas>();
    using namespace Layout;
    // Both groups occupy the same place, since one of them is shown at a time.
    auto* switchGroup = Element("SwitchGroup", canvas, {0, -300}, {200, 200});
    AddButton("SwitchButton", switchGroup, {0, 0}, {200, 200}, engine::Color::White(), engine::Color::Black(), 30);
    auto* assignGroup = Element("AssignGroup", canvas, {0, -300}, {200, 200});
    AddButton("AssignButton", assignGroup, {0, 0}, {200, 200}, engine::Color::White(), engine::Color::Black(), 30);
    assign = canvas->AddComponent<OverseerAssignButton>(switchGroup, assignGroup);
  });
  // Additive loading keeps the scenes that are already open, as a tree top in the game would sit
  // beside others.
  world.loader->LoadScene("TreeTopTest", engine::LoadMode::Additive);
  world.harness().Step();
  ASSERT_NE(assign, nullptr);
  assign->SetTierIndex(1);
  assign->SetSwitchState();
  // The lookup finding nothing is how the test sees that the switch state hid the other group.
  EXPECT_FALSE(engine::GameObject::Find("AssignButton"));
  // Both taps land before the popup is up.
  auto* button = engine::GameObject::Find("SwitchButton")->GetComponent<engine::Button>();
  // Invoked directly because Tap runs a step after each click, which would let the popup come up
  // between the two.
  button->onClick.Invoke();
  button->onClick.Invoke();
  world.harness().Step(3);
  int popups = 0;
  // Each comparison adds 1 for a matching scene and 0 otherwise, so a second popup would give 2.
  for (auto* scene : engine::SceneManager::OpenScenes()) popups += scene->Name() == kScene;
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(world.loader->GetSceneArgumentsAs<OverseerAssignSceneArguments>(kScene)->tierIndex, 1);
  // The second tap must not leave a second opening event behind either.
  EXPECT_EQ(world.overseers.Events("overseer_assign_popup").size(), 1u);
}

}  // namespace
}  // namespace Plumvale2::OverseerService::UI::AssignPopup
