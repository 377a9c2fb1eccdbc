/*
 * Checks that the provider follows the allocation from call to call: one provider is kept while
 * the overseer on its tier is absent, added, levelled up, replaced and removed. A last check
 * covers construction without an overseer service.
 */
#include "economy/overseer_bonus_provider.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/game_services.h"
#include "overseers/i_overseer_tree_allocation.h"
#include "overseers/overseer_test_world.h"

namespace Plumvale2::Tree {
namespace {

using OverseerService::IOverseerTreeAllocation;
using OverseerService::OverseerInfo;

// Tests fill byTier directly and no event is raised, so the provider can notice a change only by
// asking again.
class FakeAllocation final : public IOverseerTreeAllocation {
 public:
  AllocationEvent& OnEquippedOverseerInTreeRank() override { return equipped; }
  AllocationEvent& OnUnequippedOverseerInTreeRank() override { return unequipped; }
  void EquipOverseer(const std::string&, int) override {}
  void RemoveEquippedOverseer(int tier) override { byTier.erase(tier); }
  std::shared_ptr<OverseerInfo> GetEquippedOverseerAt(int tier) const override {
    const auto found = byTier.find(tier);
    return found == byTier.end() ? nullptr : found->second;
  }
  int GetOverseerTierIndex(const std::string&) const override { return -1; }
  std::vector<std::string> GetAllEquippedOverseers() const override { return {}; }

  std::map<int, std::shared_ptr<OverseerInfo>> byTier;
  AllocationEvent equipped, unequipped;
};

// Level rows of the overseer test tables boost 1 + 0.5 x (level - 1).
std::shared_ptr<OverseerInfo> Overseer(int level, double rarityBoost) {
  // Works on a new config object, so the rarity boost set here stays with this overseer.
  auto config = std::make_shared<OverseerService::OverseerConfig>(plumtest::Config("M1"));
  config->IncomeRarityBoost = rarityBoost;
  return std::make_shared<OverseerInfo>(OverseerService::OverseerDAO{"M1", true, 1, level, nullptr}, config);
}

TEST(OverseerBonusProviderTest, TheBoostIsThatOfTheOverseerOnTheTierAtTheTimeOfAsking) {
  auto allocation = std::make_shared<FakeAllocation>();
  OverseerBonusProvider provider(1, allocation);
  EXPECT_DOUBLE_EQ(provider.GetMultiplier(), 1);

  allocation->byTier[0] = Overseer(5, 1);
  EXPECT_DOUBLE_EQ(provider.GetMultiplier(), 1);  // another tier's overseer

  auto overseer = Overseer(2, 1);
  allocation->byTier[1] = overseer;
  EXPECT_DOUBLE_EQ(provider.GetMultiplier(), 1.5);
  // The level changes on the object already equipped: 1 + 0.5 x 2 = 2, with nothing equipped anew.
  overseer->GetDAO().Level = 3;
  EXPECT_DOUBLE_EQ(provider.GetMultiplier(), 2);
  // The rarity boost multiplies the level's boost: 2 x 1.5 = 3.
  allocation->byTier[1] = Overseer(3, 1.5);
  EXPECT_DOUBLE_EQ(provider.GetMultiplier(), 3);

  allocation->RemoveEquippedOverseer(1);
  EXPECT_DOUBLE_EQ(provider.GetMultiplier(), 1);

  // Cleared before the provider is made, because the one-argument constructor looks the service up
  // at once.
  ServiceLocator::GameServices::Clear();
  EXPECT_DOUBLE_EQ(OverseerBonusProvider(1).GetMultiplier(), 1);  // no overseer service
}

}  // namespace
}  // namespace Plumvale2::Tree
