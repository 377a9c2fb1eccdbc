/*
 * Checks where a branch shows money, how it answers touches and how it hangs fruit, using real
 * view objects in a scene stepped by the fixture. Tests that show money or fruit fill the object
 * pool first, because both come out of it, and then make a branch and step a frame before using
 * it. Money texts are looked up among the scene's root objects, not asked of the branch, so a test
 * sees what stands in the scene. A second fixture leaves the camera out, for touches that cannot
 * be turned into a world point.
 */
#include "tree_view/views/visual_branch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/branch_product.h"
#include "economy/branch_product_config.h"
#include "engine/animator.h"
#include "engine/finger.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/particle_emitter.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/views/branch_particle_spawner.h"
#include "tree_view/views/coin_text_visual.h"
#include "tree_view/views/tree_view_fixture.h"
#include "tree_view/views/visual_branch_product.h"

namespace Plumvale2::Tree {
namespace {

using Tools::ObjectPool::ObjectPool;

// The slot test counts on this template having exactly three product slots.
constexpr const char* kBranch = "Tier1_Stage2_Branch";

class VisualBranchTest : public plumtest::TreeViewFixture {
 protected:
  // The choice goes through the constructor because the base fixture takes it while it is being
  // built, too early for a test body to change it.
  explicit VisualBranchTest(bool withCamera = true) : TreeViewFixture(withCamera) {}

  // The floating money texts standing in the scene, with where they stand.
  std::vector<CoinTextVisual*> MoneyTexts() {
    std::vector<CoinTextVisual*> texts;
    // Reaches the scene through the pool's own object, so that object must exist. Only active
    // roots count: a text that has been switched off no longer shows.
    for (engine::GameObject* root : engine::GameObject::Find("ObjectPool")->GetScene()->RootObjects())
      if (root->Name() == "ProfitText(Clone)" && root->ActiveSelf()) texts.push_back(root->GetComponent<CoinTextVisual>());
    return texts;
  }

  static engine::Finger FingerAt(engine::Vector2 screen) {
    engine::Finger finger;
    finger.Set = true;
    finger.ScreenPosition = screen;
    return finger;
  }

  // Built by a lambda called on the spot, so each test has its own config. The slot test compares
  // pointers, so a hung fruit must hold this very object and not a copy.
  std::shared_ptr<BranchProductConfig> apple = [] {
    auto config = std::make_shared<BranchProductConfig>();
    config->ProductId = "Fruit_Apple";
    config->ProductPrefab = "AppleFruit";
    config->BaseTime = 20;
    config->AutoCollectTime = 1.5f;
    config->icon = "Icons/Apple";
    return config;
  }();
};

class VisualBranchWithoutCameraTest : public VisualBranchTest {
 protected:
  VisualBranchWithoutCameraTest() : VisualBranchTest(false) {}
};

// Money an overseer takes shows where the player last touched the branch, or at the branch
// itself while it was never touched.
TEST_F(VisualBranchTest, MoneyShowsAtTheLastTouchOrAtTheBranch) {
  FillPool();
  auto* branch = Make<VisualBranch>(kBranch, {1, 2, 0});
  harness.Step();
  branch->TriggerFXCurrencyFeedback(1500);
  ASSERT_EQ(MoneyTexts().size(), 1u);
  // 1500 is shown in thousands with two decimals: 1.50 and the unit K.
  EXPECT_EQ(MoneyTexts()[0]->Shown(), "1.50 K");
  EXPECT_EQ(MoneyTexts()[0]->gameObject()->GetTransform().Position(), (engine::Vector3{1, 2, 0}));

  // 192 pixels per unit around the screen's centre (540, 960): (732, 1152) is world (1, 1).
  branch->HandleTouch(FingerAt({732, 1152}));
  // The stored touch stays in screen pixels with z at 0, while the text and the particle below are
  // checked in world units.
  EXPECT_EQ(branch->LastTouchPosition(), (engine::Vector3{732, 1152, 0}));
  branch->TriggerFXCurrencyFeedback(7);
  const auto texts = MoneyTexts();
  ASSERT_EQ(texts.size(), 2u);
  // Index 1 is taken as the newer text, so the roots must list the copy handed out first ahead of
  // the second.
  const engine::Vector3 at = texts[1]->gameObject()->GetTransform().Position();
  EXPECT_NEAR(at.x, 1, 1e-4);
  EXPECT_NEAR(at.y, 1, 1e-4);
  // Below a thousand there is no unit letter, but the space before it stays, hence the trailing
  // space.
  EXPECT_EQ(texts[1]->Shown(), "7.00 ");
  auto* particle = branch->ParticleSpawner->Particle();
  ASSERT_NE(particle, nullptr);
  EXPECT_NEAR(particle->GetTransform().Position().x, 1, 1e-4);
  EXPECT_TRUE(particle->GetComponent<engine::ParticleEmitter>()->IsAlive());

  // No frame has passed between the two texts, so one wait outlasts both.
  harness.StepSeconds(1.1);
  EXPECT_TRUE(MoneyTexts().empty()) << "the texts went back to the pool after their life time";
}

// With no camera the pixel (10, 10) has no world point, so the branch's own position stands in for
// it, and the touch action still runs.
TEST_F(VisualBranchWithoutCameraTest, ATouchWithoutACameraIsAtTheBranch) {
  FillPool();
  auto* branch = Make<VisualBranch>(kBranch, {3, -1, 0});
  harness.Step();
  int actions = 0;
  branch->SetOnReceiveTouch([&] { ++actions; });
  branch->HandleTouch(FingerAt({10, 10}));
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(branch->LastTouchPositionAtWorld(), (engine::Vector2{3, -1}));
  branch->TriggerFXCurrencyFeedback(1);
  ASSERT_EQ(MoneyTexts().size(), 1u);
  EXPECT_EQ(MoneyTexts()[0]->gameObject()->GetTransform().Position(), (engine::Vector3{3, -1, 0}));
}

// The first touch has no action set and the second has an empty one. Both must shake the branch,
// so the shake cannot depend on what the action does.
TEST_F(VisualBranchTest, EveryTouchShakesTheBranchWhateverItCollects) {
  FillPool();
  auto* branch = Make<VisualBranch>(kBranch);
  harness.Step();
  auto* animator = branch->GetComponent<engine::Animator>();
  branch->HandleTouch(FingerAt({540, 960}));
  branch->SetOnReceiveTouch([] {});
  branch->HandleTouch(FingerAt({540, 960}));
  int shakes = 0;
  // Each comparison adds 1 or 0, so triggers with other names do not disturb the count.
  for (const auto& call : animator->Calls()) shakes += call.parameter == "AnimateBranchTouch";
  EXPECT_EQ(shakes, 2);
}

// A pool that gives nothing (a fixed pool in use, a template it lacks) leaves the effect out.
TEST_F(VisualBranchTest, WhatThePoolCannotGiveIsLeftOut) {
  // A fixed pool of one money text: it cannot grow when a second is asked for, and it holds no
  // fruit at all.
  Tools::ObjectPool::ObjectPoolConfig config;
  config.IsElasticPool = false;
  config.ObjectList = {{"ProfitText", 1}};
  FillPool(config);
  auto* branch = Make<VisualBranch>(kBranch);
  harness.Step();
  engine::LogCapture log;
  // No frame passes between these calls, so the first text is still out when the second is asked
  // for. Three calls leave one text.
  branch->TriggerFXCurrencyFeedback(1);
  branch->TriggerFXCurrencyFeedback(2);  // the one copy is in use
  branch->TriggerFXCurrencyAddedFeedback(3);  // not configured
  EXPECT_EQ(MoneyTexts().size(), 1u);
  auto fruit = std::make_shared<BranchProduct>(apple, timers);
  branch->SetProductConfig(apple);
  branch->AddNewProduct(fruit);  // fruit not configured
  EXPECT_FALSE(fruit->VisualProduct());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "ObjectPool")) << "the pool says why";
}

// Fruit fill the slots in order; fruit beyond the last slot, or with every slot taken, have none.
TEST_F(VisualBranchTest, FruitHangInTheSlotsInOrder) {
  FillPool();
  auto* branch = Make<VisualBranch>(kBranch, {2, 0, 0});
  harness.Step();
  branch->SetProductConfig(apple);
  std::vector<std::shared_ptr<BranchProduct>> fruit;
  for (int i = 0; i < 4; ++i) fruit.push_back(std::make_shared<BranchProduct>(apple, timers));
  // Two fruit take slots 0 and 1, leaving slot 2 free for later.
  branch->InitProductSlots({fruit[0], fruit[1]});
  ASSERT_TRUE(fruit[0]->VisualProduct());
  auto* first = dynamic_cast<VisualBranchProduct*>(fruit[0]->VisualProduct().Get());
  EXPECT_EQ(first->gameObject()->Parent(), branch->productsSlotsPositions[0].Get());
  EXPECT_EQ(first->ProductConfig(), apple.get());
  auto* second = dynamic_cast<VisualBranchProduct*>(fruit[1]->VisualProduct().Get());
  EXPECT_EQ(second->gameObject()->Parent(), branch->productsSlotsPositions[1].Get());

  // The first fruit falls: its slot is the first free one again.
  fruit[0]->Drop();
  // Slots 0 and 2 are both free now. Landing in slot 0 shows that the search starts from the first
  // slot again and does not carry on after the last one filled.
  branch->AddNewProduct(fruit[2]);
  auto* third = dynamic_cast<VisualBranchProduct*>(fruit[2]->VisualProduct().Get());
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->gameObject()->Parent(), branch->productsSlotsPositions[0].Get());
  branch->AddNewProduct(fruit[3]);
  EXPECT_TRUE(fruit[3]->VisualProduct()) << "the third slot";
  // The slots now hold fruit 2, 1 and 3, so a further fruit stays without a view.
  auto extra = std::make_shared<BranchProduct>(apple, timers);
  branch->AddNewProduct(extra);
  EXPECT_FALSE(extra->VisualProduct()) << "every slot is taken";

  std::vector<std::shared_ptr<BranchProduct>> many;
  // Five fruit for three slots: indexes 0 to 2 hang, 3 and 4 do not.
  for (int i = 0; i < 5; ++i) many.push_back(std::make_shared<BranchProduct>(apple, timers));
  auto* other = Make<VisualBranch>(kBranch, {-2, 0, 0});
  harness.Step();
  other->InitProductSlots(many);
  EXPECT_TRUE(many[2]->VisualProduct());
  EXPECT_FALSE(many[3]->VisualProduct()) << "beyond the last slot";

  other->ReturnProductsToPool();
  EXPECT_EQ(other->productsSlotsPositions[0]->ChildCount(), 0u);
  // The fruit's handle still finds its view here, because the copy was switched off and not
  // destroyed.
  EXPECT_FALSE(dynamic_cast<VisualBranchProduct*>(many[0]->VisualProduct().Get())->gameObject()->ActiveSelf()) << "back in the pool";
}

TEST_F(VisualBranchTest, BranchesOnTheLeftShowMirrored) {
  // The positions are set after the branches are made, so the side has to follow from where a
  // branch stands, not from how it was created.
  auto* left = Make<VisualBranch>(kBranch);
  left->gameObject()->GetTransform().SetLocalPosition({-1, 0, 0});
  auto* right = Make<VisualBranch>(kBranch);
  right->gameObject()->GetTransform().SetLocalPosition({1, 0, 0});
  const engine::Vector3 leftAnchor = left->GetUpgradeButtonPosition();
  const engine::Vector3 rightAnchor = right->GetUpgradeButtonPosition();
  EXPECT_LT(leftAnchor.x, -1);
  EXPECT_GT(rightAnchor.x, 1);
  // Mirrored anchors cancel out: with an offset of 0.5 they would be at -1.5 and 1.5, which add up
  // to 0.
  EXPECT_NEAR(leftAnchor.x + rightAnchor.x, 0, 1e-4);
}

}  // namespace
}  // namespace Plumvale2::Tree
