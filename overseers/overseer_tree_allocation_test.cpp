/*
 * Checks the tier allocation through its events, its stored JSON text and its analytics reports.
 * The fixture starts a world with four overseers, unlocks three of them with a token each and then
 * attaches a log to the allocation's events. The log asks the allocation for the overseer's tier
 * inside each handler, which shows whether the change came before the event. Tests that restart
 * the world drop the log first, because it refers to the allocation of the closed service.
 */
#include "overseers/overseer_tree_allocation.h"

#include <gtest/gtest.h>

#include "engine/log_capture.h"
#include "overseers/overseer_test_world.h"

namespace Plumvale2::OverseerService {
namespace {

using plumtest::Config;
using plumtest::OverseerTestWorld;

// The overseer named locked gets no token in SetUp and so stays locked.
std::vector<OverseerConfig> Configs() { return {Config("a"), Config("b"), Config("c"), Config("locked")}; }

// Records each allocation event with what the allocation says at that moment.
class AllocationLog {
 public:
  // The handlers capture this object, so it must stay at the address where it was built; the
  // fixture therefore constructs it in place.
  explicit AllocationLog(IOverseerTreeAllocation& allocation) : allocation(allocation) {
    allocation.OnEquippedOverseerInTreeRank().Add([this](const std::string& id, int tier) { Record("equip", id, tier); });
    allocation.OnUnequippedOverseerInTreeRank().Add(
        [this](const std::string& id, int tier) { Record("unequip", id, tier); });
  }
  // Hands over the lines and leaves the list empty, so each call returns only what happened since
  // the last one.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }

 private:
  // "equip a 2 @2": the event, then the overseer's tier as read inside the handler.
  void Record(const char* what, const std::string& id, int tier) {
    // An unequip line ending in "@-1" proves that the overseer had left its tier before the event
    // was raised.
    lines.push_back(std::string(what) + " " + id + " " + std::to_string(tier) + " @" +
                    std::to_string(allocation.GetOverseerTierIndex(id)));
  }
  IOverseerTreeAllocation& allocation;
  std::vector<std::string> lines;
};

class OverseerTreeAllocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    // Tokens have to come first, because a locked overseer cannot be equipped.
    for (const char* id : {"a", "b", "c"}) world.service->AddOverseerToken(id, 1);
    log.emplace(world.Allocation());
  }
  std::string Stored() {
    // The substitute text tells a record that was never written from one that holds an empty
    // object.
    return world.persistentData->GetSerialization(OverseerTreeAllocation::kEquippedOverseersKey).value_or("<none>");
  }

  OverseerTestWorld world{Configs()};
  // Declared after the world, so it is destroyed before the allocation it refers to.
  std::optional<AllocationLog> log;
};

// Walks one allocation through equipping, moving, replacing and emptying, and compares events and
// stored text after each step.
TEST_F(OverseerTreeAllocationTest, EquipMovesReplacesAndRaisesEventsAfterTheChange) {
  using Lines = std::vector<std::string>;
  auto& allocation = world.Allocation();
  // The steps build on each other. Moving a from tier 0 to 2 raises unequip and then equip, while
  // b taking tier 2 from a raises only the equip.
  struct Step {
    const char* name;
    std::function<void()> act;
    Lines events;
    const char* stored;
  } steps[] = {
      {"first equip", [&] { allocation.EquipOverseer("a", 0); }, Lines{"equip a 0 @0"}, R"({"0":"a"})"},
      {"move to another tier", [&] { allocation.EquipOverseer("a", 2); }, Lines{"unequip a 0 @-1", "equip a 2 @2"},
       R"({"2":"a"})"},
      {"same tier again", [&] { allocation.EquipOverseer("a", 2); }, Lines{}, R"({"2":"a"})"},
      {"replace the occupant", [&] { allocation.EquipOverseer("b", 2); }, Lines{"equip b 2 @2"}, R"({"2":"b"})"},
      {"second tier", [&] { allocation.EquipOverseer("c", 1); }, Lines{"equip c 1 @1"}, R"({"1":"c","2":"b"})"},
      {"empty an occupied tier", [&] { allocation.RemoveEquippedOverseer(2); }, Lines{"unequip b 2 @-1"},
       R"({"1":"c"})"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(log->Take(), step.events);
    EXPECT_EQ(Stored(), step.stored);
  }
  // Being replaced leaves a without a tier, just as being removed does b.
  EXPECT_EQ(allocation.GetOverseerTierIndex("a"), -1);
  EXPECT_EQ(allocation.GetOverseerTierIndex("b"), -1);
  EXPECT_EQ(allocation.GetEquippedOverseerAt(1)->Id(), "c");
  EXPECT_EQ(allocation.GetEquippedOverseerAt(2), nullptr);

  // Only the equips that changed the allocation were reported.
  const auto assigned = world.Events("overseer_assigned");
  // The four are a to 0, a to 2, b to 2 and c to 1; repeating a tier and emptying one report
  // nothing.
  ASSERT_EQ(assigned.size(), 4u);
  // Index 1 is the move of a, with the id as its first parameter and tier 2 as its second.
  EXPECT_EQ(assigned[1].parameters[0].StringValue(), "a");
  EXPECT_DOUBLE_EQ(assigned[1].parameters[1].DoubleValue(), 2);
}

TEST_F(OverseerTreeAllocationTest, EmptyingAnEmptyTierStoresWithoutEvents) {
  // Makes sure that the record checked below is written by the removal and not by the setup.
  ASSERT_FALSE(world.persistentData->HasValue(OverseerTreeAllocation::kEquippedOverseersKey));
  world.Allocation().RemoveEquippedOverseer(3);
  EXPECT_TRUE(log->Take().empty());
  EXPECT_EQ(Stored(), "{}");
}

// A refused equip must leave the allocation, the events and the analytics untouched and only log
// an error.
TEST_F(OverseerTreeAllocationTest, LockedOrUnknownOverseersAreNotEquipped) {
  engine::LogCapture capture;
  world.Allocation().EquipOverseer("locked", 0);
  world.Allocation().EquipOverseer("nobody", 1);
  EXPECT_TRUE(log->Take().empty());
  EXPECT_TRUE(world.Allocation().GetAllEquippedOverseers().empty());
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "locked cannot be equipped"));
  EXPECT_TRUE(world.Events("overseer_assigned").empty());
}

TEST_F(OverseerTreeAllocationTest, AllocationSurvivesARestart) {
  // The higher tier is filled first, so the order a, b after the restart shows sorting by tier and
  // not by time of equipping.
  world.Allocation().EquipOverseer("b", 3);
  world.Allocation().EquipOverseer("a", 0);
  log.reset();
  // Without new configurations the world reuses the ones it was built with.
  world.Restart();
  EXPECT_EQ(world.Allocation().GetAllEquippedOverseers(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(world.Allocation().GetEquippedOverseerAt(3)->Id(), "b");
  EXPECT_EQ(world.Allocation().GetOverseerTierIndex("a"), 0);
}

// Stores a record with one good entry and four that must go, then restarts to have it filtered.
TEST_F(OverseerTreeAllocationTest, StoredEntriesThatBreakTheRulesAreDroppedAtLoad) {
  log.reset();
  // Tier 1 names a locked overseer, tier 2 an unknown one, tier 3 repeats a; c is removed from
  // the game by the next configuration.
  world.persistentData->SetSerialization(OverseerTreeAllocation::kEquippedOverseersKey,
                                         R"({"0":"a","1":"locked","2":"ghost","3":"a","4":"c"})");
  // Leaving out c makes its entry on tier 4 name an unknown overseer.
  world.Restart(std::vector<OverseerConfig>{Config("a"), Config("b"), Config("locked")});
  EXPECT_EQ(world.Allocation().GetAllEquippedOverseers(), (std::vector<std::string>{"a"}));
  // Of the two entries for a, the one on the lower tier is kept.
  EXPECT_EQ(world.Allocation().GetOverseerTierIndex("a"), 0);
  // Nothing is written back until the next change.
  EXPECT_EQ(world.persistentData->GetSerialization(OverseerTreeAllocation::kEquippedOverseersKey),
            R"({"0":"a","1":"locked","2":"ghost","3":"a","4":"c"})");
}

}  // namespace
}  // namespace Plumvale2::OverseerService
