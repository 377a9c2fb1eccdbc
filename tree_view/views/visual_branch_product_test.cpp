#include "tree_view/views/visual_branch_product.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/fake_audio_service.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/rigidbody_2d.h"
#include "engine/text.h"
#include "foundation/game_services.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/views/coin_text_visual.h"
#include "tree_view/views/tree_view_fixture.h"

namespace Plumvale2::Tree {
namespace {

using Tools::ObjectPool::ObjectPool;

class VisualBranchProductTest : public plumtest::TreeViewFixture {
 protected:
  VisualBranchProductTest() {
    ServiceLocator::GameServices::RegisterService<KxAudioService::IAudioService>(audio);
    config->icon = "Icons/Plum";
    FillPool();
  }

  VisualBranchProduct* Hang(engine::GameObject* slot, int amount) {
    auto* view = ObjectPool::GetFromPool("PlumFruit", true)->GetComponent<VisualBranchProduct>();
    view->gameObject()->SetParent(slot);
    view->gameObject()->GetTransform().SetLocalPosition({});
    view->Init(config, amount);
    return view;
  }

  std::shared_ptr<plumtest::FakeAudioService> audio = std::make_shared<plumtest::FakeAudioService>();
  std::shared_ptr<BranchProductConfig> config = std::make_shared<BranchProductConfig>();
};

// Dropped, a fruit leaves its slot where it hung and falls with its collider on; collected, it
// shows "+1", plays its sound, and its animation's end sends it back to the pool at rest.
TEST_F(VisualBranchProductTest, AFruitFallsIsCollectedAndGoesBackToThePool) {
  auto* slot = engine::GameObject::Create("Slot");
  slot->GetTransform().SetPosition({2, 3, 0});
  VisualBranchProduct* fruit = Hang(slot, 1);
  harness.Step();
  EXPECT_FALSE(fruit->Collider->ActiveSelf());

  fruit->Drop();
  EXPECT_EQ(fruit->gameObject()->Parent(), nullptr);
  EXPECT_EQ(fruit->gameObject()->GetTransform().Position(), (engine::Vector3{2, 3, 0}));
  EXPECT_TRUE(fruit->Collider->ActiveSelf());
  EXPECT_FALSE(fruit->rb->IsKinematic());
  harness.StepSeconds(0.5);
  EXPECT_LT(fruit->gameObject()->GetTransform().Position().y, 2.5f) << "it falls";

  fruit->DisplayGeneratedProfit(1);
  fruit->Collect();
  EXPECT_EQ(audio->journal->back(), "sound sfx_collect_fruit");
  EXPECT_EQ(ActiveCopies("ProductProfitText"), 1);
  for (engine::GameObject* root : fruit->gameObject()->GetScene()->RootObjects()) {
    auto* text = root->GetComponent<CoinTextVisual>();
    if (text == nullptr || !root->ActiveSelf()) continue;
    EXPECT_EQ(text->Shown(), "+1");
    EXPECT_EQ(text->fruitIcon->GetSprite().name, "Icons/Plum");
    EXPECT_TRUE(text->fruitIcon->Enabled());
  }
  harness.StepSeconds(0.6);
  EXPECT_FALSE(fruit->gameObject()->ActiveSelf()) << "the collect animation's end";
  EXPECT_FALSE(fruit->Collider->ActiveSelf());
  EXPECT_TRUE(fruit->rb->IsKinematic());
  EXPECT_EQ(fruit->rb->Velocity(), (engine::Vector2{0, 0}));
}

// A stack of 3 shows its count; the copy reused for a single fruit keeps that display until its
// "Reset" animation has cleared it.
TEST_F(VisualBranchProductTest, AReusedStackKeepsItsDisplayUntilTheReset) {
  auto* slot = engine::GameObject::Create("Slot");
  VisualBranchProduct* stack = Hang(slot, 3);
  EXPECT_EQ(stack->multiplier->GetText(), "3");
  EXPECT_TRUE(stack->stackedProducts->ActiveSelf());
  stack->Destroy();

  // Handed out again at once (the oldest free copy), for one fruit.
  VisualBranchProduct* single = Hang(slot, 1);
  ASSERT_EQ(single, stack);
  single->gameObject()->SetActive(true);
  EXPECT_EQ(single->multiplier->GetText(), "3");
  EXPECT_TRUE(single->stackedProducts->ActiveSelf()) << "until the animation runs";
  harness.Step();
  EXPECT_FALSE(single->stackedProducts->ActiveSelf()) << "cleared by \"Reset\"";
  EXPECT_FALSE(single->multiplier->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace Plumvale2::Tree
