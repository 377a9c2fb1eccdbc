/*
 * Feeds timed presses on a 1080 by 1920 screen to a TripleTouchDisable component and checks
 * whether its target object ends up active. A table row gives the presses and the number of flips
 * they should cause, and the loop turns that number into an expected state. Each row gets a new
 * holder and target, so no press series carries over into the next row.
 */
#include "qa/triple_touch_disable.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/test_harness.h"

namespace QAToolsPanel {
namespace {

TEST(TripleTouchDisableTest, ThreeCornerPressesInTheWindowFlipTheObjects) {
  struct Press {
    engine::Vector2 at;
    float time;
  };
  struct Case {
    const char* what;
    std::vector<Press> presses;
    int flips;  // how many times the objects changed
  };
  constexpr engine::Vector2 kBottomLeft{20, 30};
  constexpr engine::Vector2 kTopRight{1050, 1900};
  constexpr engine::Vector2 kMiddle{540, 960};
  constexpr engine::Vector2 kEdgeNotCorner{20, 960};
  // Times are in seconds. The first row's third press comes 0.4 s after its first and flips the
  // target; the last row's comes 0.6 s after and does not.
  const Case cases[] = {
      {"three corners in 0.5 s", {{kBottomLeft, 1}, {kTopRight, 1.2f}, {kBottomLeft, 1.4f}}, 1},
      {"a fourth press starts a new series", {{kBottomLeft, 1}, {kTopRight, 1.2f}, {kBottomLeft, 1.4f}, {kTopRight, 1.5f}}, 1},
      {"six presses flip twice", {{kBottomLeft, 1}, {kTopRight, 1.1f}, {kBottomLeft, 1.2f},
                                  {kBottomLeft, 2}, {kTopRight, 2.1f}, {kBottomLeft, 2.2f}}, 2},
      {"two corners and the middle", {{kBottomLeft, 1}, {kTopRight, 1.1f}, {kMiddle, 1.2f}}, 0},
      {"an edge is not a corner", {{kBottomLeft, 1}, {kTopRight, 1.1f}, {kEdgeNotCorner, 1.2f}}, 0},
      {"too slow: the third press starts over", {{kBottomLeft, 1}, {kTopRight, 1.2f}, {kBottomLeft, 1.6f}}, 0},
  };
  engine::TestHarness harness;
  for (const Case& c : cases) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    engine::GameObject* target = engine::GameObject::Create("Target");
    auto* toggle = holder->AddComponent<TripleTouchDisable>();
    toggle->objectsToToggle = {target};
    for (const Press& p : c.presses) toggle->Press(p.at, 1080, 1920, p.time);
    // The target starts active, so 0 or 2 flips expect true and 1 flip expects false.
    EXPECT_EQ(target->ActiveSelf(), c.flips % 2 == 0) << c.what;
    engine::Object::Destroy(holder);
    engine::Object::Destroy(target);
    harness.Step();
  }
}

}  // namespace
}  // namespace QAToolsPanel
