/*
 * Checks the timer table by counting or naming the actions that run. A fixture completes Init with
 * a stub clock registry, and most tests then call Tick directly with chosen frame times; one
 * instead steps the harness so that the per-frame component does the ticking. Several tests add
 * the same id again for the next case, which swaps the entry in place and so starts with a fresh
 * count. The last test skips the fixture to look at the system before and after a failed Init.
 */
#include "foundation/timer_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "foundation/i_real_world_clocks.h"

namespace Plumvale2::Timer {
namespace {

using KorvixGames::Clock::ClockInfo;
using KorvixGames::Clock::IRealWorldClocks;

// Clocks are tested with their database; here they only have to exist.
class NoClocks final : public IRealWorldClocks {
 public:
  ClockInfo SetClock(const std::string& id, engine::DateTime start, engine::DateTime end) override {
    return ClockInfo(id, start, end);
  }
  ClockInfo SetClock(const std::string& id, double) override { return ClockInfo(id, {}, {}); }
  void SetClocks(const std::vector<ClockInfo>&) override {}
  std::optional<ClockInfo> GetClock(const std::string&) const override { return std::nullopt; }
  void RemoveClock(const std::string&) override {}
};

// Hands back an already finished task, so the fixture's Init has no clocks to wait for.
engine::Task<std::shared_ptr<IRealWorldClocks>> MakeNoClocks(TimerListener*) {
  return engine::Task<std::shared_ptr<IRealWorldClocks>>::FromResult(std::make_shared<NoClocks>());
}

class TimerSystemTest : public testing::Test {
 public:
  void SetUp() override {
    auto* listener = engine::GameObject::Create("Startup")->AddComponent<TimerListener>();
    harness.Await(timers->Init(listener));
  }

  // An entry that notes its name each time it runs.
  void AddNamed(const std::string& id, float delay = 0, float remaining = 0) {
    timers->AddTimerEntry(id, delay, [this, id] { ran.push_back(id); }, remaining);
  }
  std::vector<std::string> TickOnce(float deltaTime = 0.1f) {
    ran.clear();
    timers->Tick(deltaTime);
    return ran;
  }

  // Declared before the timers so that it is destroyed after them: members go in reverse order.
  engine::TestHarness harness;
  std::shared_ptr<TimerSystem> timers = std::make_shared<TimerSystem>(&MakeNoClocks);
  std::vector<std::string> ran;
};

TEST_F(TimerSystemTest, FirstWaitIsTheStartingTimeOnlyWithinOnePeriod) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float startingTime;
    float expected;
  };
  // The starting time counts only when above 0 and at most the delay of 1. NaN fails both
  // comparisons, so it too gives a full period.
  const std::vector<Case> cases = {{0.3f, 0.3f}, {1, 1},    {0.0001f, 0.0001f}, {0, 1},
                                   {-0.5f, 1},   {-inf, 1}, {5, 1},             {std::nanf(""), 1}};
  for (const auto& c : cases) {
    timers->AddTimerEntry("entry", 1, nullptr, c.startingTime);
    EXPECT_EQ(timers->GetTimerEntry("entry")->remainingTime, c.expected) << c.startingTime;

    // Then it runs every full period.
    std::vector<double> runs;
    double now = 0;
    timers->AddTimerEntry("entry", 1, [&] { runs.push_back(now); }, c.startingTime);
    // 1/64 is exact in binary, so the test's clock adds up without rounding. Two seconds hold two
    // runs: from 0.3 the entry is due at step 20 (0.3125 s) and step 84 (1.3125 s), and from 1 at
    // steps 64 and 128.
    for (int step = 1; step <= 2 * 64; ++step) {
      now = step / 64.0;
      timers->Tick(1.0f / 64);
    }
    ASSERT_EQ(runs.size(), 2u) << c.startingTime;
    EXPECT_NEAR(runs[0], c.expected, 1.0 / 64) << c.startingTime;
    EXPECT_NEAR(runs[1], c.expected + 1, 1.0 / 64) << c.startingTime;
  }
}

TEST_F(TimerSystemTest, LongFrameCatchesUp) {
  struct Case {
    const char* what;
    float delay;
    float remaining;
    float frame;
    int runs;
    float left;
  };
  // In the first case 0.2 - 3.5 = -3.3 is due, and adding 1 after each run gives -2.3, -1.3, -0.3
  // and 0.7, so 4 runs. In the last case adding a delay of 0 does not move the count, so the loop
  // stops after one run and -3.5 stays.
  const std::vector<Case> cases = {
      {"period fits several times", 1, 0.2f, 3.5f, 4, 0.7f},
      {"due exactly", 0.5f, 0.5f, 0.5f, 1, 0.5f},
      {"not due yet", 2, 1, 0.5f, 0, 0.5f},
      {"no delay runs once", 0, 0, 3.5f, 1, -3.5f},
  };
  for (const auto& c : cases) {
    int runs = 0;
    timers->AddTimerEntry("entry", c.delay, [&runs] { ++runs; }, c.remaining);
    timers->Tick(c.frame);
    EXPECT_EQ(runs, c.runs) << c.what;
    EXPECT_NEAR(timers->GetTimerEntry("entry")->remainingTime, c.left, 1e-5) << c.what;
  }
}

TEST_F(TimerSystemTest, GlobalTimerTicksEveryFrameAcrossSceneLoads) {
  int periodic = 0;
  int everyFrame = 0;
  timers->AddTimerEntry("periodic", 1, [&] { ++periodic; }, 0.2f);
  timers->AddTimerEntry("everyFrame", 0, [&] { ++everyFrame; }, 0);

  // At 60 frames a second this is 210 frames. The periodic entry runs at 0.2, 1.2, 2.2 and 3.2 s
  // and is next due at 4.2, leaving 0.7.
  harness.StepSeconds(3.5);
  EXPECT_EQ(periodic, 4);
  EXPECT_NEAR(timers->GetTimerEntry("periodic")->remainingTime, 0.7f, 1e-3);
  EXPECT_EQ(everyFrame, 210);

  ASSERT_NE(timers->GetGlobalTimer(), nullptr);
  EXPECT_EQ(timers->GetGlobalTimer()->gameObject()->Name(), "GlobalTimerObject");
  engine::SceneManager::Register("Elsewhere", [](engine::Scene&) {});
  // A Single load replaces the current scene; ten more runs show that the ticking object outlived
  // it.
  engine::SceneManager::LoadScene("Elsewhere", engine::LoadMode::Single);
  harness.Step(10);
  EXPECT_EQ(everyFrame, 220);
  EXPECT_NE(engine::GameObject::Find("GlobalTimerObject"), nullptr);
}

TEST_F(TimerSystemTest, LastAddedTicksFirstAndReplacedIdKeepsItsPlace) {
  AddNamed("A");
  AddNamed("B");
  AddNamed("C");
  EXPECT_EQ(TickOnce(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(TickOnce(), (std::vector<std::string>{"C", "B", "A"}));

  timers->AddTimerEntry("B", 0, [this] { ran.push_back("B2"); }, 0);
  EXPECT_EQ(TickOnce(), (std::vector<std::string>{"C", "B2", "A"}));

  timers->RemoveTimerEntry("B");
  timers->RemoveTimerEntry("missing");
  // Removal gave up the old place, so this B is the last added and ticks first.
  AddNamed("B");
  EXPECT_EQ(TickOnce(), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(timers->GetTimerEntry("missing"), nullptr);
}

// Entries A, B, C (ticking C, B, A) with no delay; one of them changes the table the first time
// it runs.
TEST_F(TimerSystemTest, ChangesDuringTheWalk) {
  using Change = std::function<void(TimerSystem&, TimerSystemTest&)>;
  struct Case {
    const char* what;
    std::string actor;
    Change change;
    std::vector<std::string> thisFrame;
    std::vector<std::string> nextFrame;
  };
  const std::vector<Case> cases = {
      {"removing one not yet ticked skips it, none runs twice", "C",
       [](TimerSystem& t, TimerSystemTest&) { t.RemoveTimerEntry("B"); }, {"C", "A"}, {"C", "A"}},
      {"removing one already ticked", "A", [](TimerSystem& t, TimerSystemTest&) { t.RemoveTimerEntry("C"); },
       {"C", "B", "A"}, {"B", "A"}},
      {"removing itself", "B", [](TimerSystem& t, TimerSystemTest&) { t.RemoveTimerEntry("B"); }, {"C", "B", "A"},
       {"C", "A"}},
      {"an added entry waits for the next frame", "C", [](TimerSystem&, TimerSystemTest& f) { f.AddNamed("D"); },
       {"C", "B", "A"}, {"D", "C", "B", "A"}},
      {"removed and added again goes last and waits", "C",
       [](TimerSystem& t, TimerSystemTest& f) {
         // The walk still holds A's old slot, now empty, while the new A has a slot of its own
         // that the walk's copy does not include.
         t.RemoveTimerEntry("A");
         f.AddNamed("A");
       },
       {"C", "B"}, {"A", "C", "B"}},
      {"replaced before its turn ticks as the new entry", "C",
       [](TimerSystem& t, TimerSystemTest& f) { t.AddTimerEntry("A", 0, [&f] { f.ran.push_back("A2"); }, 0); },
       {"C", "B", "A2"}, {"C", "B", "A2"}},
      {"replaced after its turn waits for the next frame", "A",
       [](TimerSystem& t, TimerSystemTest& f) { t.AddTimerEntry("C", 0, [&f] { f.ran.push_back("C2"); }, 0); },
       {"C", "B", "A"}, {"C2", "B", "A"}},
      {"reset ends the walk", "C", [](TimerSystem& t, TimerSystemTest&) { t.Reset(); }, {"C"}, {}},
  };
  for (const auto& c : cases) {
    timers->Reset();
    for (const std::string id : {"A", "B", "C"}) {
      // Shared, so that the const call operator can still set the flag; the change then happens in
      // the first frame only and the second shows its result.
      auto done = std::make_shared<bool>(false);
      const Change* change = id == c.actor ? &c.change : nullptr;
      timers->AddTimerEntry(
          id, 0,
          [this, id, done, change] {
            ran.push_back(id);
            if (change && !*done) {
              *done = true;
              (*change)(*timers, *this);
            }
          },
          0);
    }
    EXPECT_EQ(TickOnce(), c.thisFrame) << c.what;
    EXPECT_EQ(TickOnce(), c.nextFrame) << c.what;
  }
}

TEST_F(TimerSystemTest, ActionThatRemovesOrReplacesItsEntryKeepsItsCatchUpRuns) {
  for (const bool replace : {false, true}) {
    int runs = 0;
    timers->AddTimerEntry(
        "cooldown", 1,
        [&] {
          ++runs;
          if (replace) {
            timers->AddTimerEntry("cooldown", 5, nullptr, 4);
          } else {
            timers->RemoveTimerEntry("cooldown");
          }
        },
        0.2f);
    // The walk holds the entry it ticks, so the four catch-up runs at 0.2, 1.2, 2.2 and 3.2 go on
    // after the first has removed or replaced it.
    timers->Tick(3.5f);
    EXPECT_EQ(runs, 4) << replace;
    // Now the table decides: the new entry counts from 4 down to 0.5 without a run, or there is
    // nothing left to tick.
    timers->Tick(3.5f);
    EXPECT_EQ(runs, 4) << replace;
    if (replace) {
      EXPECT_NEAR(timers->GetTimerEntry("cooldown")->remainingTime, 0.5f, 1e-6);  // the new one, ticked once
    } else {
      EXPECT_EQ(timers->GetTimerEntry("cooldown"), nullptr);
    }
  }
}

TEST(TimerSystemInitTest, NothingButInitBeforeItCompletesAndAFailedLoadFailsIt) {
  engine::TestHarness harness;
  auto failing = std::make_shared<TimerSystem>([](TimerListener*) {
    return engine::Task<std::shared_ptr<IRealWorldClocks>>::FromException(
        std::make_exception_ptr(std::runtime_error("no clocks")));
  });
  EXPECT_THROW(failing->AddTimerEntry("a", 1, nullptr, 0), std::logic_error);
  EXPECT_THROW(static_cast<void>(failing->GetRealWorldClock("a")), std::logic_error);
  // The factory's task has already failed, so Init is faulted on return without a frame being
  // stepped.
  auto init = failing->Init(nullptr);
  ASSERT_TRUE(init.IsFaulted());
  EXPECT_THROW(init.Result(), std::runtime_error);
  // The failure came before Init opened the entry table or made the ticking object.
  EXPECT_THROW(failing->GetTimerEntry("a"), std::logic_error);
  EXPECT_EQ(engine::GameObject::Find("GlobalTimerObject"), nullptr);
}

}  // namespace
}  // namespace Plumvale2::Timer
