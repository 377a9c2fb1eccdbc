// A branch's overseer particles: shown after the first second when its tier is occupied, and
// following the allocation of its own tier only.
#include "overseers/ui/overseer_branch_feedback.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "overseers/overseer_test_world.h"

namespace Plumvale2::OverseerService::Feedbacks {
namespace {

class BranchFeedbackTest : public ::testing::Test {
 protected:
  BranchFeedbackTest() {
    world.Start();
    for (const char* id : {"A", "B"}) world.service->AddOverseerToken(id, 1);
  }
  std::shared_ptr<IOverseerTreeAllocation> Allocation() { return world.service->OverseerTreeAllocation(); }

  // One branch per tier given, each with its particle object hidden, as the templates make them.
  void MakeBranches(std::vector<int> tiers) {
    engine::SceneManager::Register("Branches", [this, tiers](engine::Scene& scene) {
      for (int tier : tiers) {
        engine::GameObject* branch = scene.CreateObject("Branch" + std::to_string(tier));
        engine::GameObject* particles = engine::GameObject::Create("ParticleSpawner", branch);
        particles->SetActive(false);
        branch->AddComponent<OverseerBranchFeedback>(particles, [tier] { return tier; });
        spawners.push_back(particles);
      }
    });
    engine::SceneManager::LoadScene("Branches", engine::LoadMode::Additive);
    // Built at the end of this frame, started in the next.
    world.harness.Step(2);
  }
  bool Shown(int i) { return spawners[i]->ActiveSelf(); }

  plumtest::OverseerTestWorld world{std::vector<OverseerConfig>{plumtest::Config("A"), plumtest::Config("B")}};
  std::vector<engine::GameObject*> spawners;
};

TEST_F(BranchFeedbackTest, ABranchOnAnOccupiedTierShowsItsParticlesAfterOneSecond) {
  Allocation()->EquipOverseer("A", 0);
  MakeBranches({0, 1});
  world.harness.StepSeconds(0.9);
  EXPECT_FALSE(Shown(0));
  world.harness.StepSeconds(0.2);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
}

TEST_F(BranchFeedbackTest, MovingBFromTierZeroToTierOneHidesTierZerosParticles) {
  Allocation()->EquipOverseer("B", 0);
  Allocation()->EquipOverseer("A", 1);
  MakeBranches({0, 0, 1});
  world.harness.StepSeconds(1.1);
  ASSERT_TRUE(Shown(0) && Shown(1) && Shown(2));
  Allocation()->EquipOverseer("B", 1);
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(Shown(2));
  Allocation()->RemoveEquippedOverseer(1);
  EXPECT_FALSE(Shown(2));
  Allocation()->EquipOverseer("A", 0);
  EXPECT_TRUE(Shown(0) && Shown(1));
}

TEST_F(BranchFeedbackTest, AnEquipBeforeTheFirstSecondShowsAtOnce) {
  MakeBranches({1});
  Allocation()->EquipOverseer("A", 1);
  EXPECT_TRUE(Shown(0));
}

}  // namespace
}  // namespace Plumvale2::OverseerService::Feedbacks
