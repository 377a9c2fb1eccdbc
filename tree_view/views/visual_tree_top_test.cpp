/*
 * Checks a tree top's overseer image, its glide and the money it shows, against a fake overseer
 * service that the tests change directly. The fixture registers the fake with the service locator
 * before a top is made, since a top built without a service takes it from there. Image tests
 * change the fake, step a frame and read back the image and the button that shows. The glide test
 * steers the time scale, and the last test binds a top to an economy branch and touches it.
 */
#include "tree_view/views/visual_tree_top.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/button.h"
#include "economy/top_branch.h"
#include "economy/top_branch_config.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/time.h"
#include "foundation/game_services.h"
#include "overseers/fake_overseer_service.h"
#include "overseers/i_overseer_service.h"
#include "overseers/ui/overseer_assign_button.h"
#include "tree_view/views/overseer_allocated_image.h"
#include "tree_view/views/tree_view_fixture.h"
#include "tree_view/views/tree_view_templates.h"

namespace Plumvale2::Tree {
namespace {

namespace Overseers = Plumvale2::OverseerService;

class VisualTreeTopTest : public plumtest::TreeViewFixture {
 protected:
  VisualTreeTopTest() {
    // One overseer starts unlocked, so SetupOverseer shows an image at once unless a test locks
    // her again.
    overseers->Add("basket_bea", true);
    overseers->Add("ladder_lou", false);
    ServiceLocator::GameServices::RegisterService<Overseers::IOverseerService>(overseers);
  }

  VisualTreeTop* MakeTop(int tier) {
    auto* top = Make<VisualTreeTop>("TreeTop");
    // Set before the caller runs SetupOverseer, which picks the image by this index.
    top->SetTierIndex(tier);
    return top;
  }

  static std::string ImageOf(const VisualTreeTop* top) {
    const engine::GameObject* image = top->OverseerImage();
    // "none" means no image at all, while "empty" is an image that names no overseer. The tests
    // need to tell them apart.
    if (image == nullptr) return "none";
    const auto* allocated = image->GetComponent<OverseerAllocatedImage>();
    return allocated->OverseerId.empty() ? "empty" : allocated->OverseerId;
  }

  // The button that shows on the top's image: the assign or the switch group's; "none" without one.
  static std::string ShownPress(const VisualTreeTop* top) {
    const auto* button = top->AssignButton();
    const auto* press = button ? button->gameObject()->GetComponentInChildren<engine::Button>() : nullptr;
    return press ? press->gameObject()->Name() : "none";
  }

  std::shared_ptr<plumtest::FakeOverseerService> overseers = std::make_shared<plumtest::FakeOverseerService>();
};

TEST_F(VisualTreeTopTest, ShowsItsTiersOverseerAndFollowsOnlyItsTier) {
  // Equipped before the top exists, so the image checked below can only come from the set-up, not
  // from an event.
  overseers->EquipOverseer("basket_bea", 0);
  VisualTreeTop* top = MakeTop(0);
  VisualTreeTop* other = MakeTop(1);
  top->SetupOverseer();
  other->SetupOverseer();
  harness.Step();
  EXPECT_EQ(ImageOf(top), "basket_bea");
  ASSERT_NE(top->AssignButton(), nullptr);
  EXPECT_EQ(ShownPress(top), TreeViewTemplates::kOverseerSwitchButton);
  EXPECT_EQ(top->AssignButton()->TierIndex(), 0);
  // Nobody works on tier 1, but an overseer is unlocked, so the empty place shows at once.
  EXPECT_EQ(ImageOf(other), "empty");
  EXPECT_EQ(ShownPress(other), TreeViewTemplates::kOverseerAssignPress);
  EXPECT_EQ(other->AssignButton()->TierIndex(), 1);

  // The flag is set directly and not through Unlock, so the new image is the work of the equip
  // event.
  overseers->map["ladder_lou"]->GetDAO().Unlocked = true;
  overseers->EquipOverseer("ladder_lou", 1);
  harness.Step();
  EXPECT_EQ(ImageOf(top), "basket_bea") << "another tier's overseer changes nothing here";
  EXPECT_EQ(ImageOf(other), "ladder_lou");
  EXPECT_EQ(ShownPress(other), TreeViewTemplates::kOverseerSwitchButton);

  overseers->RemoveEquippedOverseer(0);
  // The frame lets the destroyed image leave the place before its children are counted.
  harness.Step();
  EXPECT_EQ(ImageOf(top), "empty");
  EXPECT_EQ(ShownPress(top), TreeViewTemplates::kOverseerAssignPress);
  EXPECT_EQ(top->OverseerPosition->ChildCount(), 1u) << "the old image is gone";
}

TEST_F(VisualTreeTopTest, WithNoOverseerUnlockedTheTopWaitsForTheFirst) {
  // With both overseers locked, SetupOverseer has to wait and leaves the place without an image.
  overseers->map["basket_bea"]->GetDAO().Unlocked = false;
  VisualTreeTop* top = MakeTop(0);
  top->SetupOverseer();
  harness.Step();
  EXPECT_EQ(ImageOf(top), "none");
  EXPECT_EQ(top->AssignButton(), nullptr);
  // The overseer unlocked here is equipped nowhere, so the top shows the empty place and not her
  // image.
  overseers->Unlock("ladder_lou");
  harness.Step();
  EXPECT_EQ(ImageOf(top), "empty");
  EXPECT_EQ(overseers->unlockedEvent.Count(), 0u) << "it stops listening once shown";
}

// Without an empty image the unequip leaves the top as it is, as the set-up does.
TEST_F(VisualTreeTopTest, AnUnequipWithoutAnEmptyImageChangesNothing) {
  overseers->EquipOverseer("basket_bea", 0);
  VisualTreeTop* top = MakeTop(0);
  top->OverseerEmptyPrefab.clear();
  top->SetupOverseer();
  harness.Step();
  // Started after the set-up, so it records only what the unequip logs.
  engine::LogCapture log;
  overseers->RemoveEquippedOverseer(0);
  harness.Step();
  EXPECT_EQ(ImageOf(top), "basket_bea");
  // The top has to return before it tries to make an image from an empty template name.
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "Templates"));
}

TEST_F(VisualTreeTopTest, AFreedTopIsNoLongerCalled) {
  VisualTreeTop* top = MakeTop(0);
  top->SetupOverseer();
  // Awake makes these two subscriptions, and SetupOverseer adds no second pair.
  EXPECT_EQ(overseers->equippedEvent.Count(), 1u);
  EXPECT_EQ(overseers->unequippedEvent.Count(), 1u);
  engine::Object::Destroy(top->gameObject());
  // Gives the destruction a frame to take effect before the listeners are counted.
  harness.Step();
  EXPECT_EQ(overseers->equippedEvent.Count(), 0u);
  EXPECT_EQ(overseers->unequippedEvent.Count(), 0u);
  overseers->EquipOverseer("basket_bea", 0);  // reaches no freed top
}

TEST_F(VisualTreeTopTest, AMissingOverseerPositionIsAnError) {
  VisualTreeTop* top = MakeTop(0);
  top->OverseerPosition = nullptr;
  engine::LogCapture log;
  // Reaches the missing place only because an overseer is unlocked; otherwise the top would wait
  // and log nothing.
  top->SetupOverseer();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "OverseerPosition should exist"));
  EXPECT_EQ(top->OverseerImage(), nullptr);
}

// Every frame moves by its own time, so a move begun in a frame of no time still arrives; a
// second move replaces the first and the top lands exactly on its target.
TEST_F(VisualTreeTopTest, TheTopGlidesToItsLatestTarget) {
  VisualTreeTop* top = MakeTop(0);
  top->AnimationSpeed = 2;
  harness.Step();
  // The first frame of the move has no time, so its step is 0. The top must stay under way and
  // take its next step from the next frame's time.
  engine::Time::SetTimeScale(0);
  top->AnimateTreeTop({0, 3, 0});
  harness.Step();
  engine::Time::SetTimeScale(1);
  // At speed 2 each frame moves 0.04, and 25 frames make 1 unit. The bounds of 0.5 and 1.5 leave
  // room for a frame more or less.
  harness.StepSeconds(0.5);  // 0.02 s frames: 1 unit of 3
  const float y = top->gameObject()->GetTransform().Position().y;
  EXPECT_GT(y, 0.5f);
  EXPECT_LT(y, 1.5f);
  top->AnimateTreeTop({0, 1.5f, 0});
  // From about 1 to 1.5 takes some 0.25 s, so a second is plenty. Were the first move still
  // running, it would pull the top on towards 3.
  harness.StepSeconds(1);
  EXPECT_EQ(top->gameObject()->GetTransform().Position(), (engine::Vector3{0, 1.5f, 0}));
  EXPECT_FALSE(top->IsMoving());
}

// A top paying nothing (profit 0, no mirroring) shows no money but still shakes; one paying
// 12 shows it where it was touched.
TEST_F(VisualTreeTopTest, ATopShowsWhatItPays) {
  FillPool();
  for (const double profit : {0.0, 12.0}) {
    TopBranchConfig config;
    config.BaseProfit = profit;
    auto branch = std::make_shared<TopBranch>(config, 0);
    double paid = 0;
    // Held in a variable so that the listener lives until the round ends.
    auto subscription = branch->OnProcessTopBranchAction.Add([&](double amount) { paid += amount; });
    VisualTreeTop* top = MakeTop(0);
    branch->BindVisualTop(top);
    harness.Step();
    engine::Finger finger;
    // The centre of the screen, in pixels.
    finger.ScreenPosition = {540, 960};
    top->HandleTouch(finger);
    EXPECT_EQ(paid, profit);
    EXPECT_EQ(ActiveCopies("ProfitText"), profit > 0 ? 1 : 0) << profit;
    EXPECT_EQ(top->GetComponent<engine::Animator>()->Calls().back().parameter, "AnimateBranchTouch");
    // Outlasts the money text, so none is left over from this round.
    harness.StepSeconds(1.2);
  }
}

}  // namespace
}  // namespace Plumvale2::Tree
