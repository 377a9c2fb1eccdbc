/*
 * Plays complete presses through the drag rule with given pointer positions and checks the click
 * result, the event count, the button's centre and the cleared flags. Every case takes a fresh
 * button through Down, one Frame per move, a last Frame at the release point, and Up.
 */
#include "qa/draggable_button.h"

#include <gtest/gtest.h>

#include <vector>

namespace QAToolsPanel {
namespace {

TEST(DraggableButtonTest, MovesOnlyPastTwentyUnitsAndClicksByTheDistanceAtRelease) {
  struct Case {
    const char* what;
    std::vector<engine::Vector2> moves;  // pointer positions, one per frame, after the press at (100, 100)
    engine::Vector2 release;
    engine::Vector2 end;                 // the button's centre afterwards (it starts at (100, 100))
    bool click;
  };
  const Case cases[] = {
      {"a tap", {}, {100, 100}, {100, 100}, true},
      {"a wobble under 20 units", {{110, 110}}, {112, 108}, {100, 100}, true},
      {"out 25 units and back", {{125, 100}, {100, 100}}, {100, 100}, {100, 100}, true},
      {"a drag", {{150, 100}, {300, 250}}, {300, 250}, {300, 250}, false},
      {"a drag off the screen is clamped", {{-500, 2500}}, {-500, 2500}, {50, 1880}, false},
      {"exactly 20 units is neither drag nor click", {{120, 100}}, {120, 100}, {100, 100}, false},
  };
  for (const Case& c : cases) {
    DraggableButton button;
    int clicks = 0;
    button.OnClick.Add([&clicks] { ++clicks; });
    engine::Vector2 position{100, 100};
    button.Down({100, 100}, position);
    EXPECT_TRUE(button.clicked) << c.what;
    for (engine::Vector2 move : c.moves) button.Frame(move, position);
    // A case without moves still gets this one Frame, so the tap also checks that a still pointer
    // leaves the centre alone.
    button.Frame(c.release, position);
    // A 100 by 80 button on a 1080 by 1920 screen can have its centre no further left than 50 and
    // no higher than 1880, hence the clamped case's end.
    const bool click = button.Up(c.release, position, {100, 80}, {1080, 1920});
    EXPECT_EQ(click, c.click) << c.what;
    EXPECT_EQ(clicks, c.click ? 1 : 0) << c.what;
    EXPECT_FLOAT_EQ(position.x, c.end.x) << c.what;
    EXPECT_FLOAT_EQ(position.y, c.end.y) << c.what;
    EXPECT_FALSE(button.clicked || button.dragging) << c.what;
  }
}

}  // namespace
}  // namespace QAToolsPanel
