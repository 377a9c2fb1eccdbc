/*
 * Checks the roller's arithmetic alone, feeding it time steps by hand. A table covers single
 * moves, including the capped, downward and zero-velocity ones; a second test covers a new target
 * in mid-move and the jump without animation.
 */
#include "hud/linear_float_roller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Case {
  std::string name;
  float maxResponseTime;
  float velocity;
  double from;
  double to;
  // Update(dt) and the value shown after it.
  std::vector<std::pair<double, double>> updates;
};

TEST(LinearFloatRollerTest, MovesInAStraightLineAndLandsOnTheTargetAtTheResponseTime) {
  // In the capped row, 200 / 100 gives 2 s, cut to 0.8 s: 0.4 s shows 100, and 0.3 s more adds 100
  // * 0.3 / 0.4, giving 175. The drop has a response time of -0.6 s, so any update is past its
  // end.
  const std::vector<Case> cases = {
      {"rise within the cap: 50 at 100/s takes 0.5 s", 0.8f, 100, 0, 50, {{0.25, 25}, {0.2, 45}, {0.1, 50}}},
      {"rise capped at the maximum: 200 takes 0.8 s", 0.8f, 100, 0, 200, {{0.4, 100}, {0.3, 175}, {0.2, 200}}},
      {"a long frame lands exactly", 0.8f, 100, 10, 60, {{5, 60}}},
      {"a drop shows at the next update", 0.8f, 100, 100, 40, {{0.001, 40}}},
      {"an unchanged target stays", 0.8f, 100, 30, 30, {{0.1, 30}}},
      {"no velocity rolls over the maximum instead of stalling", 0.5f, 0, 0, 10, {{0.25, 5}, {0.25, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LinearFloatRoller roller(c.maxResponseTime, c.velocity);
    roller.SetValueNoAnim(c.from);
    roller.SetTargetValue(c.to);
    for (const auto& [dt, shown] : c.updates) {
      roller.Update(dt);
      EXPECT_NEAR(roller.CurrentDisplayedValue(), shown, 1e-4);  // the times are floats
      EXPECT_FALSE(std::isnan(roller.CurrentDisplayedValue()));
    }
    // Exact because the last update assigns the target instead of adding a share to the displayed
    // value.
    EXPECT_EQ(roller.CurrentDisplayedValue(), c.to);  // exactly, not nearly
  }
}

TEST(LinearFloatRollerTest, ANewTargetStartsANewMoveFromWhereTheNumberIs) {
  LinearFloatRoller roller(0.8f, 100);
  roller.SetTargetValue(50);
  roller.Update(0.25);  // at 25
  roller.SetTargetValue(75);
  EXPECT_DOUBLE_EQ(roller.ResponseTime(), 0.5);  // (75 - 25) / 100
  EXPECT_EQ(roller.CurrentTimeInResponse(), 0);
  // Half of the new 0.5 s covers half of the gap of 50, from 25 to 50.
  roller.Update(0.25);
  EXPECT_DOUBLE_EQ(roller.CurrentDisplayedValue(), 50);

  roller.SetValueNoAnim(7);
  EXPECT_EQ(roller.CurrentDisplayedValue(), 7);
  EXPECT_EQ(roller.TargetValue(), 7);
  EXPECT_EQ(roller.ResponseTime(), 0);
  EXPECT_EQ(roller.CurrentTimeInResponse(), 0);
}

}  // namespace
