/*
 * Checks toggle groups through simulated taps, and the check mark of a toggle without a group. The
 * group test is driven by a table: each case builds a canvas with three toggles, steps the harness
 * once so that Start runs, then taps through its steps. After each tap it compares both the values
 * and the order of the notifications.
 */
#include "engine/toggle_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"
#include "engine/toggle.h"
#include "engine/ui_test_driver.h"

namespace engine {
namespace {

struct Step {
  int click;                 // index of the toggle clicked
  const char* states;        // afterwards, one character per toggle: 1 on, 0 off
  const char* notifications; // value changes raised by the click, as "<index><0|1>" in order
};

// One character per toggle in `initial` and `started`, so both strings need three characters to
// match the toggles the test creates.
struct GroupCase {
  const char* what;
  bool allowSwitchOff;
  const char* initial;  // before Start
  const char* started;  // after Start
  std::vector<Step> steps;
};

// The expected order shows that the others go off before the tapped toggle reports itself: with
// toggle 0 on, a tap on 1 gives "00 11". A second tap on 1 in a strict group changes nothing and
// raises nothing, while with switching off allowed it gives "10".
TEST(ToggleGroupTest, OneToggleOnAtATimeAndSwitchOffOnlyWhenAllowed) {
  const GroupCase cases[] = {
      {"strict group turns the first on at start", false, "000", "100",
       {{1, "010", "00 11"}, {1, "010", ""}, {2, "001", "10 21"}}},
      {"strict group keeps a toggle that starts on", false, "001", "001", {{0, "100", "20 01"}}},
      {"switch off allowed", true, "000", "000", {{1, "010", "11"}, {1, "000", "10"}, {0, "100", "01"}}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestHarness harness;
    UiTestDriver driver(&harness);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* group = canvas->AddComponent<ToggleGroup>();
    group->SetAllowSwitchOff(c.allowSwitchOff);
    std::vector<Toggle*> toggles;
    std::vector<std::string> notes;
    for (int i = 0; i < 3; ++i) {
      GameObject* go = GameObject::Create("Toggle" + std::to_string(i), canvas);
      // Centres at x = -200, 0 and 200, spaced so that a tap meets one toggle.
      RectTransform::Of(go)->SetAnchoredPosition({static_cast<float>(i) * 200 - 200, 0});
      go->AddComponent<Image>();
      auto* toggle = go->AddComponent<Toggle>();
      toggle->SetIsOnWithoutNotify(c.initial[i] == '1');
      toggle->SetGroup(group);
      toggle->onValueChanged.Add([&notes, i](bool on) { notes.push_back(std::to_string(i) + (on ? "1" : "0")); });
      toggles.push_back(toggle);
    }
    auto states = [&] {
      std::string s;
      for (Toggle* t : toggles) s += t->IsOn() ? '1' : '0';
      return s;
    };
    harness.Step();
    EXPECT_EQ(states(), c.started);
    for (const Step& step : c.steps) {
      // Drops what start-up or the previous step raised, so only this tap's changes are compared.
      notes.clear();
      driver.TapScreen(RectTransform::Of(toggles[static_cast<std::size_t>(step.click)]->gameObject())->ScreenCenter());
      EXPECT_EQ(states(), step.states) << "after clicking " << step.click;
      std::string joined;
      for (const auto& n : notes) joined += (joined.empty() ? "" : " ") + n;
      EXPECT_EQ(joined, step.notifications) << "after clicking " << step.click;
    }
  }
}

// Attaching the graphic must already hide it while the toggle is off, without waiting for a change
// of value.
TEST(ToggleGroupTest, CheckMarkFollowsTheValue) {
  TestHarness harness;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* go = GameObject::Create("Toggle", canvas);
  auto* toggle = go->AddComponent<Toggle>();
  auto* check = GameObject::Create("Check", go)->AddComponent<Image>();
  toggle->SetGraphic(check);
  EXPECT_FALSE(check->Enabled());
  toggle->SetIsOn(true);
  EXPECT_TRUE(check->Enabled());
}

}  // namespace
}  // namespace engine
