// The overseer screens of the game scene, played as a new player would: fame from quests buys a
// call on the phone, the cut-scene shows the new overseer, the collection opens its card and
// levels it up, and the tree top's button opens the assign popup that puts it on the first tier.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "foundation/game_services.h"
#include "foundation/ui_mediator.h"
#include "gacha/gacha_scene_arguments.h"
#include "gacha/overseers_gacha.h"
#include "gacha/ui/phone_ui.h"
#include "gacha/ui/phone_ui_builder.h"
#include "overseers/ui/overseer_screen_builder.h"
#include "overseers/ui/overseer_screen_scroll_view.h"
#include "overseers/ui/overseer_screen_ui.h"
#include "startup/back_key_service.h"
#include "startup/game_scene/game_root.h"
#include "startup/game_scene/game_scene_player.h"
#include "startup/game_scene/game_scene_test_world.h"
#include "tree_view/views/tree_view_templates.h"

namespace Plumvale2 {
namespace {

using OverseerService::UI::OverseerScreenScrollView;

class OverseerScreensScenario : public ::testing::Test {
 protected:
  OverseerScreensScenario() {
    engine::PlayerPrefs::SetInt(GameRoot::FirstSessionPrefsKey, 0);  // past the intro
    plumtest::GameScenePlayer::RegisterOverseerScreens();
    world.OpenGameScene();
    using ServiceLocator::GameServices;
    mediator->Init();
    GameServices::RegisterService<UIService::IUIMediator>(mediator);
    GameServices::RegisterService<IBackKeyService>(backKey);
    player.StartGacha();
    world.harness.Step(3);
  }
  ~OverseerScreensScenario() override { mediator->Reset(); }

  double Balance(const std::string& credit) { return player.Balance(credit); }
  void Tap(const std::string& name) { ASSERT_TRUE(player.Tap(name)) << name; }
  std::string Read(const std::string& name) { return player.Read(name); }

  plumtest::GameSceneTestWorld world;
  plumtest::GameScenePlayer player{world};
  std::shared_ptr<UIService::UIMediator> mediator = std::make_shared<UIService::UIMediator>();
  std::shared_ptr<BackKeyService> backKey = std::make_shared<BackKeyService>(BackKeyAction([] {}));
};

TEST_F(OverseerScreensScenario, FameBuysACallTheNewOverseerLevelsUpAndTakesTheFirstTier) {
  // Quest and rank rewards bring the fame.
  world.wallet->AddCredits(FamePhone::UI::PhoneUI::kFameCredit, 60, "quest_reward");
  world.wallet->AddCredits(FamePhone::UI::PhoneUI::kFameCredit, 70, "rank_reward");
  world.harness.Step();
  EXPECT_EQ(Read(FamePhone::UI::PhoneUIBuilder::kCallsText), "1");

  // The phone takes exactly one call's worth and rings.
  Tap(FamePhone::UI::PhoneUIBuilder::kPhone);
  EXPECT_DOUBLE_EQ(Balance(FamePhone::UI::PhoneUI::kFameCredit), 30);
  EXPECT_EQ(Read(FamePhone::UI::PhoneUIBuilder::kCallsText), "0");
  ASSERT_TRUE(engine::SceneManager::IsLoaded(Gacha::OverseersGacha::kGachaSceneName));
  const auto args = world.loader->GetSceneArgumentsAs<Gacha::GachaSceneArguments>(Gacha::OverseersGacha::kGachaSceneName);
  ASSERT_TRUE(args);
  EXPECT_FALSE(args->IsFree);
  const std::string id = args->OverseerId;
  auto overseer = (*world.overseers->OverseerCollection())[id];
  ASSERT_TRUE(overseer && overseer->Unlocked());
  Tap("GachaScreenButton");
  EXPECT_NE(engine::GameObject::Find("GachaNewTagBadge"), nullptr) << "its first token: shown as new";
  Tap("GachaCloseButton");
  EXPECT_FALSE(engine::SceneManager::IsLoaded(Gacha::OverseersGacha::kGachaSceneName));

  // The bottom bar shows the collection: the new overseer's card leads the unlocked list.
  auto* screen = world.Named(OverseerService::UI::OverseerScreenBuilder::kScreen)
                     ->GetComponent<OverseerService::UI::OverseerScreenUI>();
  ASSERT_NE(screen, nullptr);
  screen->Show();
  world.harness.Step();
  auto* list = world.Named(OverseerService::UI::OverseerScreenBuilder::kScreen)
                   ->GetComponentInChildren<OverseerScreenScrollView>();
  ASSERT_EQ(list->UnlockedCells().size(), 1u);
  EXPECT_EQ(list->UnlockedCells()[0]->GetOverseerId(), id);
  EXPECT_EQ(list->LockedCells().size(), world.overseers->OverseerCollection()->Count() - 1);

  // Its next level: the tokens from later draws, then the fruit from the tree; the tag shows as
  // the last fruit arrives.
  const auto* row = overseer->CurrentLevelData();
  ASSERT_NE(row, nullptr);
  const int tokensBefore = overseer->TokenCount() + row->TokenCost;
  world.overseers->AddOverseerToken(id, row->TokenCost);
  auto* tag = world.Named(OverseerService::UI::OverseerScreenBuilder::kLevelUpTag);
  for (const auto& cost : row->FruitCosts) {
    EXPECT_FALSE(tag->ActiveSelf());
    world.wallet->AddCredits(cost.FruitId, cost.Quantity + 3, "tree");
  }
  EXPECT_TRUE(tag->ActiveSelf());

  // The card opens its level-up popup; one level, debited exactly.
  Tap(std::string(OverseerScreenScrollView::kCardPrefix) + id);
  ASSERT_TRUE(engine::SceneManager::IsLoaded("ManagerPopup"));
  Tap("ManagerPopupLevelUpButton");
  EXPECT_EQ(overseer->Level(), 2);
  EXPECT_EQ(overseer->TokenCount(), tokensBefore - row->TokenCost);
  for (const auto& cost : row->FruitCosts) EXPECT_DOUBLE_EQ(Balance(cost.FruitId), 3) << cost.FruitId;
  Tap("ManagerPopupCloseButton");
  world.harness.StepSeconds(1);
  EXPECT_FALSE(engine::SceneManager::IsLoaded("ManagerPopup"));
  screen->Close();

  // The first tier's top: its assign button; the tier's branches sparkle once the overseer is on.
  Tap(Tree::TreeViewTemplates::kOverseerAssignPress);
  ASSERT_TRUE(engine::SceneManager::IsLoaded("ManagerAssignPopup"));
  Tap(std::string("AssignCard_") + id);
  Tap("ManagerAssignPopupConfirmButton");
  EXPECT_EQ(world.overseers->OverseerTreeAllocation()->GetOverseerTierIndex(id), 0);
  EXPECT_FALSE(engine::SceneManager::IsLoaded("ManagerAssignPopup"));
  engine::GameObject* particles = world.Named(Tree::TreeViewTemplates::kOverseerParticles);
  ASSERT_NE(particles, nullptr);
  EXPECT_TRUE(particles->ActiveSelf());
}

}  // namespace
}  // namespace Plumvale2
