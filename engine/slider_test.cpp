/*
 * Covers the slider's value rules directly and its pointer handling through a canvas, the event
 * system and harness steps. Injected pointer events are followed by a Step before the value is
 * checked. The pointer test uses a slider 400 wide starting at x 100, which the expected values
 * are worked out from.
 */
#include "engine/slider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct ValueCase {
  float min, max;
  bool whole;
  float set;
  float expected;
};

TEST(SliderTest, ValuesAreClampedAndRoundedForWholeNumbers) {
  // Columns are minimum, maximum, whole numbers, value set and value expected.
  const ValueCase cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},     {0, 1, false, 7, 1},
      {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4},   {0, 10, true, 2.5f, 2},  // halves to even
      {0, 10, true, 11.2f, 10},    {5, 10, false, 0, 5},     {0, 1, false, std::nanf(""), 0},
  };
  TestHarness harness;
  GameObject* go = GameObject::Create("Slider");
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
    // A new slider for each row, so no value or range carries over.
    auto* slider = go->AddComponent<Slider>();
    // The maximum goes first so that 5..10 never passes through the reversed range 5..1.
    slider->SetMaxValue(c.max);
    slider->SetMinValue(c.min);
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.set);
    EXPECT_EQ(slider->Value(), c.expected);
  }
}

TEST(SliderTest, NotifiesOnChangesOnlyIncludingReclamps) {
  TestHarness harness;
  auto* slider = GameObject::Create("Slider")->AddComponent<Slider>();
  // Widened before the listener is added, so that only the later calls are recorded.
  slider->SetMaxValue(10);
  std::vector<float> seen;
  slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
  slider->SetValue(8);
  slider->SetValue(8);
  // Moves the value to 9 silently; the smaller maximum then forces it to 5, which is reported. The
  // repeated 8 is not.
  slider->SetValueWithoutNotify(9);
  slider->SetMaxValue(5);  // the value no longer fits
  EXPECT_THAT(seen, ElementsAre(8, 5));
}

TEST(SliderTest, PressAndDragFollowThePointerAndMoveTheFill) {
  TestHarness harness;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* go = GameObject::Create("Volume", canvas);
  go->AddComponent<Image>();
  RectTransform* rt = RectTransform::Of(go);
  // With both anchors at one corner, the size delta is the actual size.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({400, 50});
  rt->SetAnchoredPosition({100, 100});  // x from 100 to 500
  auto* slider = go->AddComponent<Slider>();
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(true);
  GameObject* fill = GameObject::Create("Fill", go);
  RectTransform* fillRect = RectTransform::Of(fill);
  fillRect->SetAnchors({0, 0}, {0, 1});
  // No extra size, so the fill's width comes from its anchors alone.
  fillRect->SetSizeDelta({0, 0});
  slider->SetFillRect(fillRect);

  EventSystem* events = EventSystem::Current();
  // (200 - 100) / 400 is 0.25, hence 25 of 100.
  events->InjectPointer(1, PointerPhase::Down, {200, 120});  // a quarter in
  harness.Step();
  EXPECT_EQ(slider->Value(), 25);
  EXPECT_FLOAT_EQ(fillRect->AnchorMax().x, 0.25f);
  // (401 - 100) / 400 gives 75.25, rounded to 75; the height of the pointer plays no part.
  events->InjectPointer(1, PointerPhase::Move, {401, 400});  // dragged, off the slider vertically
  harness.Step();
  EXPECT_EQ(slider->Value(), 75);
  // The fraction would be 2 and is held at 1.
  events->InjectPointer(1, PointerPhase::Move, {900, 120});  // past the right end
  events->InjectPointer(1, PointerPhase::Up, {900, 120});
  harness.Step();
  EXPECT_EQ(slider->Value(), 100);
  EXPECT_FLOAT_EQ(fillRect->ScreenRect().width, 400);

  slider->SetInteractable(false);
  // At the left edge, where an interactable slider would drop to 0.
  events->InjectPointer(1, PointerPhase::Down, {100, 120});
  events->InjectPointer(1, PointerPhase::Up, {100, 120});
  harness.Step();
  EXPECT_EQ(slider->Value(), 100);
}

}  // namespace
}  // namespace engine
