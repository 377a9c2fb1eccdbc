// The views bound to the game's own economy, as the tree view builder binds them, touched through
// the input manager.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/economy_startup_test_world.h"
#include "economy/game_economy_controller.h"
#include "economy/top_branch.h"
#include "economy/tree_tier.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/finger_test_driver.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/text.h"
#include "engine/time.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/game_services.h"
#include "foundation/kx_event_manager.h"
#include "hud/branch_status/branch_product_status_ui.h"
#include "hud/branch_status/branch_status_templates.h"
#include "tree_view/input/input_manager.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/pool/object_pool_config.h"
#include "tree_view/views/coin_text_visual.h"
#include "tree_view/views/tree_view_templates.h"
#include "tree_view/views/visual_branch.h"
#include "tree_view/views/visual_tree_top.h"

namespace Plumvale2::Tree {
namespace {

using GameEconomy::UI::BranchProductStatusUI;
using Tools::ObjectPool::ObjectPool;
constexpr const char* kSC = ::GameEconomy::GameEconomyController::SCCredit;

// The game's economy with three bought branches, each shown by its view and status bar in a row
// across the screen (192 pixels per world unit), and the tier's top above them.
class TreeViewsEconomyTest : public ::testing::Test {
 protected:
  TreeViewsEconomyTest() {
    game.StartServices();
    game.StartEconomy();
    TreeViewTemplates::Register();
    GameEconomy::UI::BranchStatusTemplates::Register();
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    ObjectPool::UseConfigForTests(Tools::ObjectPool::ObjectPoolConfig::Load());
    engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    game.harness.Step();
    ObjectPool::InitPool();
    input = Input::InputManager::CreateForScene(
        nullptr, camera, ServiceLocator::GameServices::GetService<KXUnity::Events::IEventManager>());

    game.wallet->AddCredits(kSC, 1e6, "test");
    while (game.economy->GetActiveBranches().size() < 3) {
      const auto next = game.economy->GetNextBranch();
      if (!next) break;
      game.wallet->AddCredits(kSC, -game.economy->GetTreeUpgradeCost(), "grow_tree");
      next->UpgradeItem(1);
      game.economy->UpgradeTree();
    }
    float y = -3;
    for (const auto& branch : game.economy->GetActiveBranches()) {
      auto* view = engine::Templates::Instantiate("Tier1_Stage1_Branch")->GetComponent<VisualBranch>();
      view->gameObject()->GetTransform().SetLocalPosition({0.2f, y, 0});
      auto* bar = engine::Templates::Instantiate(GameEconomy::UI::BranchStatusTemplates::kBranchStatusBar)
                      ->GetComponent<BranchProductStatusUI>();
      bar->gameObject()->GetTransform().SetPosition(view->GetUpgradeButtonPosition());
      branch->BindVisualBranch(view, bar);
      views[branch->Name()] = view;
      bars[branch->Name()] = bar;
      y += 2.5f;
    }
    const auto tier = game.economy->GetCurrentTier();
    top = engine::Templates::Instantiate(TreeViewTemplates::kTreeTop)->GetComponent<VisualTreeTop>();
    top->gameObject()->GetTransform().SetPosition({-3, 4, 0});
    tier->Stages[static_cast<std::size_t>(tier->CurrentStage)].topBranch->BindVisualTop(top);
    game.harness.Step();
  }

  double Money() const { return game.wallet->GetCreditValue(kSC); }

  // Screen pixels of a world point.
  engine::Vector2 Screen(engine::Vector3 world) const { return camera->WorldToScreen(world); }

  plumtest::EconomyStartupTestWorld game{{.frameTime = 0.02}};
  engine::Camera* camera = nullptr;
  Input::InputManager* input = nullptr;
  std::map<std::string, VisualBranch*> views;
  std::map<std::string, BranchProductStatusUI*> bars;
  VisualTreeTop* top = nullptr;
};

TEST_F(TreeViewsEconomyTest, ASwipeAcrossTheBranchesCollectsTheirMoneyExactly) {
  ASSERT_EQ(views.size(), 3u);
  // Every branch fills for a while; then game time stands still, so no cycle adds money during
  // the swipe and every receiver, cooling down, is touched once.
  game.harness.StepSeconds(4);
  engine::Time::SetTimeScale(0);
  std::map<std::string, double> held;
  double total = 0;
  for (const auto& branch : game.economy->GetActiveBranches()) {
    held[branch->Name()] = branch->ProducedProfit();
    total += branch->ProducedProfit();
    EXPECT_GT(branch->ProducedProfit(), 0) << branch->Name();
    EXPECT_EQ(bars[branch->Name()]->productionProfit->GetText(),
              Utils::CurrencyAbbreviator::Abbreviate(branch->ProducedProfit()));
  }
  const double before = Money();

  // Upwards through the middle of every bough (x = 2.6 world units), one frame per branch row.
  const engine::Vector2 from = Screen({2.6f, -3.4f, 0});
  const engine::Vector2 to = Screen({2.6f, 2.6f, 0});
  engine::FingerTestDriver::Swipe(game.harness, from, to, 6);

  double taken = 0;
  for (const auto& branch : game.economy->GetActiveBranches()) {
    taken += held[branch->Name()] - branch->ProducedProfit();
    EXPECT_LT(branch->ProducedProfit(), held[branch->Name()]) << branch->Name() << " was swiped";
    EXPECT_EQ(bars[branch->Name()]->productionProfit->GetText(),
              Utils::CurrencyAbbreviator::Abbreviate(branch->ProducedProfit()))
        << "the status shows what is left";
  }
  engine::Time::SetTimeScale(1);
  EXPECT_GT(taken, 0);
  EXPECT_DOUBLE_EQ(Money() - before, taken);

  // The money shows where the finger crossed each branch.
  int texts = 0;
  for (engine::GameObject* root : top->gameObject()->GetScene()->RootObjects()) {
    if (root->Name() != "ProfitText(Clone)" || !root->ActiveSelf()) continue;
    ++texts;
    EXPECT_NEAR(root->GetTransform().Position().x, 2.6f, 0.05f);
  }
  EXPECT_EQ(texts, 3);
}

TEST_F(TreeViewsEconomyTest, ATopWithNothingToPayShowsNoMoney) {
  auto tier = game.economy->GetCurrentTier();
  auto& topBranch = *tier->Stages[static_cast<std::size_t>(tier->CurrentStage)].topBranch;
  int paid = 0;
  auto subscription = topBranch.OnProcessTopBranchAction.Add([&](double) { ++paid; });
  const double profit = topBranch.GetBranchProfit();
  const engine::Vector2 at = Screen({-3, 6, 0});
  engine::FingerTestDriver::Tap(game.harness, at);
  int texts = 0;
  for (engine::GameObject* root : top->gameObject()->GetScene()->RootObjects())
    texts += root->Name() == "ProfitText(Clone)" && root->ActiveSelf();
  EXPECT_EQ(paid, profit > 0 ? 1 : 0);
  EXPECT_EQ(texts, profit > 0 ? 1 : 0);
  EXPECT_EQ(top->GetComponent<engine::Animator>()->Calls().back().parameter, "AnimateBranchTouch");
}

// An overseer's collection shows its money where the player last touched that branch, or at
// the branch itself when it was never touched.
TEST_F(TreeViewsEconomyTest, AnOverseersMoneyShowsAtTheLastTouchOrAtTheBranch) {
  ASSERT_EQ(views.size(), 3u);
  auto branches = game.economy->GetActiveBranches();
  VisualBranch* touched = views[branches[0]->Name()];
  VisualBranch* untouched = views[branches[1]->Name()];
  const engine::Vector3 tapAt = touched->gameObject()->GetTransform().Position() + engine::Vector3{3.5f, 0.2f, 0};
  engine::FingerTestDriver::Tap(game.harness, Screen(tapAt));
  ASSERT_NEAR(touched->LastTouchPositionAtWorld().x, tapAt.x, 1e-3);
  game.harness.StepSeconds(1.1);  // the tap's money text is gone

  game.overseers->AddOverseerToken("basket_bea", 1);
  game.overseers->OverseerTreeAllocation()->EquipOverseer("basket_bea", 0);
  game.harness.StepSeconds(2.5);
  bool atTouch = false, atBranch = false;
  for (engine::GameObject* root : top->gameObject()->GetScene()->RootObjects()) {
    if (root->Name() != "ProfitText(Clone)" || !root->ActiveSelf()) continue;
    const engine::Vector3 p = root->GetTransform().Position();
    atTouch |= engine::Vector3::Distance(p, tapAt) < 0.01f;
    atBranch |= engine::Vector3::Distance(p, untouched->gameObject()->GetTransform().Position()) < 0.01f;
  }
  EXPECT_TRUE(atTouch) << "at the last touch point";
  EXPECT_TRUE(atBranch) << "at the branch never touched";
}

// The branch template's sparkles follow the overseer on the branch's own tier: a branch made on an
// occupied tier lights up a second after it starts, and an overseer moved to another tier takes
// the sparkles with it.
TEST_F(TreeViewsEconomyTest, ABranchSparklesWhileAnOverseerWorksItsTier) {
  const std::string b = "basket_bea";
  game.overseers->AddOverseerToken(b, 1);
  const auto allocation = game.overseers->OverseerTreeAllocation();
  allocation->EquipOverseer(b, 0);
  std::vector<engine::GameObject*> sparkles;
  for (const int tier : {0, 1}) {
    auto* view = engine::Templates::Instantiate("Tier1_Stage1_Branch")->GetComponent<VisualBranch>();
    view->TierIndex = tier;  // as the tree sets it, after making the branch
    engine::GameObject* found = nullptr;
    for (engine::GameObject* art : view->gameObject()->Children())
      for (engine::GameObject* part : art->Children())
        if (part->Name() == TreeViewTemplates::kOverseerParticles) found = part;
    ASSERT_NE(found, nullptr);
    sparkles.push_back(found);
  }
  game.harness.StepSeconds(0.9);
  EXPECT_FALSE(sparkles[0]->ActiveSelf()) << "not before the first second";
  game.harness.StepSeconds(0.2);
  EXPECT_TRUE(sparkles[0]->ActiveSelf());
  EXPECT_FALSE(sparkles[1]->ActiveSelf());

  allocation->EquipOverseer(b, 1);
  game.harness.Step();
  EXPECT_FALSE(sparkles[0]->ActiveSelf());
  EXPECT_TRUE(sparkles[1]->ActiveSelf());
}

}  // namespace
}  // namespace Plumvale2::Tree
