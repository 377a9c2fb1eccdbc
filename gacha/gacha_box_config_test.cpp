/*
 * Tests the draw odds, validation and JSON reading of gacha boxes. The fixture makes entries that
 * count their hook runs and keeps them by name, so a test can draw from a box and read the counts
 * afterwards. The walk is checked with chosen values of r, then with even steps over the range,
 * and whole draws with seeded random numbers. Since a pick sorts the groups of the box, the tests
 * that draw find groups by the returned index or by weight, not by their configured place.
 */
#include "gacha/gacha_box_config.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/random.h"

namespace GachaSystem {
namespace {

// An entry that counts its hook runs and remembers the weight of the group it ran with.
class CountingEntry : public GachaResultEntry {
 public:
  explicit CountingEntry(std::string name) : name(std::move(name)) {}
  void ExecuteResult(const GachaResultGroup& resultGroup) override {
    ++runs;
    lastWeight = resultGroup.Weight;
  }
  std::string name;
  int runs = 0;
  // Stays -1 until the hook has run, a value no drawn group here has as its weight.
  int lastWeight = -1;
};

class GachaBoxConfigTest : public ::testing::Test {
 protected:
  // PickGroup logs a line per call, and the tests below make tens of thousands of calls.
  GachaBoxConfigTest() { engine::Log::SetStderrEnabled(false); }
  ~GachaBoxConfigTest() override { engine::Log::SetStderrEnabled(true); }

  std::shared_ptr<CountingEntry> Entry(const std::string& name) {
    auto entry = std::make_shared<CountingEntry>(name);
    // A repeated name replaces the earlier entry here, while the group that got that entry still
    // holds it. Counts by name therefore need distinct names.
    entries[name] = entry;
    return entry;
  }
  GachaResultGroup Group(int weight, std::vector<std::string> names) {
    GachaResultGroup group;
    group.Weight = weight;
    for (const auto& name : names) group.ResultEntries.push_back(Entry(name));
    return group;
  }
  // Group A: weight 1, one entry "a"; group B: weight 3, entries "b1" and "b2"; listed heaviest
  // first, so the walk's order differs from the configured one. Total 7.
  GachaBoxConfig OneInSeven() {
    GachaBoxConfig box;
    box.ResultGroups = {Group(3, {"b1", "b2"}), Group(1, {"a"})};
    return box;
  }

  std::map<std::string, std::shared_ptr<CountingEntry>> entries;
};

TEST_F(GachaBoxConfigTest, TheWalkPicksByWeightTimesEntriesUpToTheTopOfTheRange) {
  // Weights identify the picked group, as its index changes with the sort. For {3, 2} and {1, 1}
  // the total is 7 and the group of weight 1 ends at 14.2857, which 14.28 and 14.29 enclose. In
  // the last case the share of weight 5 is exactly 100, so r = 100 is not below it and the
  // fallback to the last group answers.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> groups;  // (weight, entry count), as configured
    float r;
    int pickedWeight;
  } cases[] = {
      // A takes [0, 100/7), B the rest.
      {"bottom of the range", {{3, 2}, {1, 1}}, 0.0f, 1},
      {"just below A's share", {{3, 2}, {1, 1}}, 14.28f, 1},
      {"just above A's share", {{3, 2}, {1, 1}}, 14.29f, 3},
      {"middle", {{3, 2}, {1, 1}}, 50.0f, 3},
      {"top of the range", {{3, 2}, {1, 1}}, 100.0f, 3},
      // Three shares of 33.333332 sum below 100 in float: r = 100 passes them all.
      {"float shares short of 100", {{1, 1}, {1, 1}, {1, 1}}, 100.0f, 1},
      {"weight 0 is never picked, even at r = 0", {{0, 4}, {2, 1}}, 0.0f, 2},
      {"weight 0 is never picked at the top", {{5, 1}, {0, 4}}, 100.0f, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GachaBoxConfig box;
    for (const auto& [weight, count] : c.groups)
      box.ResultGroups.push_back(Group(weight, std::vector<std::string>(count, "x")));
    const std::size_t picked = box.PickGroup(c.r);
    ASSERT_LT(picked, box.ResultGroups.size());
    EXPECT_EQ(box.ResultGroups[picked].Weight, c.pickedWeight);
    // The weight alone cannot tell equal groups apart, so the index must show that r = 100 ended
    // at the last one.
    if (c.r == 100.0f) {
      EXPECT_EQ(picked, box.ResultGroups.size() - 1);
    }
  }
}

TEST_F(GachaBoxConfigTest, OddsOverTheWholeRangeOfR) {
  // r stepped evenly over [0, 100], both ends included: A must take 1/7 of the steps.
  auto box = OneInSeven();
  constexpr int kSteps = 7000;
  int pickedA = 0;
  for (int k = 0; k <= kSteps; ++k) {
    const float r = static_cast<float>(k) * 100.0f / kSteps;
    // PickGroup finishes its sort before the element is read, so the index fits the new order.
    pickedA += box.ResultGroups[box.PickGroup(r)].Weight == 1 ? 1 : 0;
  }
  // Steps 0 to 999 lie below 100/7. Step 1000 falls on the border, where float rounding decides,
  // hence the tolerance of 1.
  EXPECT_NEAR(pickedA, kSteps / 7, 1);
}

TEST_F(GachaBoxConfigTest, SeededDrawsMatchTheOddsOfEveryEntry) {
  auto box = OneInSeven();
  engine::Random random(20240611u);
  constexpr int kDraws = 70000;
  std::map<std::string, int> picked;
  for (int i = 0; i < kDraws; ++i) {
    const auto result = box.GetBoxResult(random);
    const auto* entry = dynamic_cast<const CountingEntry*>(result.Entry.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->lastWeight, result.Group.Weight) << "the hook runs with the picked entry's group";
    ++picked[entry->name];
  }
  // Expected 1/7, 3/7, 3/7 of the draws; the tolerance is about five standard deviations.
  EXPECT_NEAR(picked["a"], 10000, 500);
  EXPECT_NEAR(picked["b1"], 30000, 650);
  EXPECT_NEAR(picked["b2"], 30000, 650);
  EXPECT_EQ(entries["a"]->runs + entries["b1"]->runs + entries["b2"]->runs, kDraws) << "one hook run per draw";
}

// A single group has a share of 100 percent, and is the fallback at r = 100, so only the choice of
// entry varies. The tolerance of 500 is about six standard deviations of 82.
TEST_F(GachaBoxConfigTest, AGroupPicksItsEntriesUniformly) {
  GachaBoxConfig box;
  box.ResultGroups = {Group(1, {"x", "y", "z"})};
  engine::Random random(7u);
  for (int i = 0; i < 30000; ++i) box.GetBoxResult(random);
  for (const char* name : {"x", "y", "z"}) EXPECT_NEAR(entries[name]->runs, 10000, 500) << name;
}

// Each unfit case yields exactly one text, and the whole list is compared, so an extra text fails
// as well. The sound box shows that weight 0 is allowed beside a group that weighs something, and
// the weight of 1 next to -1 keeps the "no group" text out.
TEST_F(GachaBoxConfigTest, ValidateNamesWhatMakesABoxUnfit) {
  using Problems = std::vector<std::string>;
  struct Case {
    const char* name;
    std::vector<GachaResultGroup> groups;
    Problems problems;
  } cases[] = {
      {"sound", {Group(0, {"a"}), Group(2, {"b"})}, Problems{}},
      {"no groups", {}, Problems{"it has no groups"}},
      {"empty group", {Group(2, {"a"}), Group(1, {})}, Problems{"group 1 has no entries"}},
      {"negative weight", {Group(-1, {"a"}), Group(1, {"b"})}, Problems{"group 0 has the negative weight -1"}},
      {"nothing weighs", {Group(0, {"a"}), Group(0, {"b"})}, Problems{"no group has a weight above 0"}},
      {"null entry", {GachaResultGroup{1, {nullptr}}}, Problems{"group 0 holds an empty entry"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GachaBoxConfig box;
    box.ResultGroups = c.groups;
    EXPECT_EQ(box.Validate(), c.problems);
  }
}

// A kind with a payload, as the game adds its own.
class NamedEntry : public GachaResultEntry {
 public:
  std::string Label;
};

// The second entry has no "$type" and the second group no "Weight", which shows the defaults. The
// bad records then check that an error names the full path to the faulty member.
TEST_F(GachaBoxConfigTest, BoxesReadFromJsonByEntryClass) {
  GachaEntryKinds kinds;
  kinds.AddEntryKind("NamedEntry", [](const GachaEntryKinds::Fields& fields) {
    auto entry = std::make_shared<NamedEntry>();
    fields.Read("Label", entry->Label);
    return entry;
  });
  const auto json = GachaEntryKinds::Json::parse(R"({"Name": "Test box", "ResultGroups": [
      {"Weight": 4, "ResultEntries": [{"$type": "NamedEntry", "Label": "one"}, {}]},
      {"ResultEntries": [{"$type": "GachaResultEntry"}]}]})");
  const auto box = GachaBoxConfig::FromJson(json, "Boxes/Test", kinds);
  EXPECT_EQ(box.Name, "Test box");
  ASSERT_EQ(box.ResultGroups.size(), 2u);
  EXPECT_EQ(box.ResultGroups[0].Weight, 4);
  EXPECT_EQ(box.ResultGroups[1].Weight, 0) << "a missing weight keeps its default";
  ASSERT_EQ(box.ResultGroups[0].ResultEntries.size(), 2u);
  const auto* named = dynamic_cast<const NamedEntry*>(box.ResultGroups[0].ResultEntries[0].get());
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->Label, "one");
  EXPECT_EQ(dynamic_cast<const NamedEntry*>(box.ResultGroups[0].ResultEntries[1].get()), nullptr)
      << "without \"$type\" an entry is of the base class";

  struct Bad {
    const char* json;
    const char* error;
  } bad[] = {
      {R"({"ResultGroups": [{"ResultEntries": [{"$type": "Prize"}]}]})",
       "Boxes/Test.ResultGroups[0].ResultEntries[0].$type: unknown gacha entry class \"Prize\""},
      {R"({"ResultGroups": [{"Weight": 1.5}]})", "Boxes/Test.ResultGroups[0].Weight: expected an integer"},
      {R"({"ResultGroups": [{"Weight": 1, "ResultEntries": [null]}]})",
       "Boxes/Test.ResultGroups[0].ResultEntries[0]: expected an object"},
      {R"({"ResultGroups": {}})", "Boxes/Test.ResultGroups: expected an array"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.json);
    try {
      GachaBoxConfig::FromJson(GachaEntryKinds::Json::parse(b.json), "Boxes/Test", kinds);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const engine::JsonRecordError& error) {
      EXPECT_EQ(std::string(error.what()), b.error);
    }
  }
}

}  // namespace
}  // namespace GachaSystem
