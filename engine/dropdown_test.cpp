/*
 * Drives a dropdown of three languages through simulated taps and direct calls, and checks its
 * value, its caption and the life of its pop-up. The fixture records each onValueChanged value in
 * seen_, so the tests can tell a silent change from a notified one.
 */
#include "engine/dropdown.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"
#include "engine/text.h"
#include "engine/ui_test_driver.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class DropdownTest : public ::testing::Test {
 protected:
  DropdownTest() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Language", canvas);
    go->AddComponent<Image>();
    RectTransform* rt = RectTransform::Of(go);
    rt->SetSizeDelta({400, 80});
    rt->SetAnchoredPosition({0, 400});
    dropdown_ = go->AddComponent<Dropdown>();
    GameObject* caption = GameObject::Create("Caption", go);
    dropdown_->SetCaptionText(caption->AddComponent<Text>());
    dropdown_->SetOptions({"English", "Deutsch", "Español"});
    dropdown_->onValueChanged.Add([this](int v) { seen_.push_back(v); });
  }
  void Open() { driver_.TapScreen(RectTransform::Of(dropdown_->gameObject())->ScreenCenter()); }

  // Members are destroyed in reverse order, so seen_ outlives the harness and the handler that
  // writes to it. harness_ precedes driver_, which works through its address.
  std::vector<int> seen_;
  TestHarness harness_;
  UiTestDriver driver_{&harness_};
  Dropdown* dropdown_ = nullptr;
};

TEST_F(DropdownTest, AClickOpensTheListAndAChoiceClosesIt) {
  EXPECT_EQ(driver_.ReadText("Caption"), "English");
  Open();
  ASSERT_TRUE(dropdown_->IsExpanded());
  // The rows sit under the dropdown, one dropdown-height each.
  const Rect row = RectTransform::Of(GameObject::Find("Item 2: Español"))->ScreenRect();
  // The dropdown's bottom edge is at 960 + 400 - 40 = 1320. The list starts there, and the bottom
  // of its third row is 240 lower, at 1080.
  EXPECT_NEAR(row.y, 960 + 400 - 40 - 3 * 80, 1e-3f);
  EXPECT_NEAR(row.width, 400, 1e-3f);

  ASSERT_TRUE(driver_.ClickButton("Item 2: Español"));
  EXPECT_FALSE(dropdown_->IsExpanded());
  EXPECT_EQ(dropdown_->Value(), 2);
  EXPECT_EQ(driver_.ReadText("Caption"), "Español");
  EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);

  // Choosing the current value again raises nothing; the blocker closes without a choice.
  Open();
  ASSERT_TRUE(driver_.ClickButton("Item 2: Español"));
  Open();
  ASSERT_TRUE(driver_.ClickButton("Blocker"));
  EXPECT_FALSE(dropdown_->IsExpanded());
  // One entry for three openings: only the first choice changed the value, from 0 to 2.
  EXPECT_THAT(seen_, ElementsAre(2));
}

TEST_F(DropdownTest, ValueStaysWithinTheOptions) {
  // Clamped to the last index before the event, so seen_ receives 2 and not 7.
  dropdown_->SetValue(7);
  EXPECT_EQ(dropdown_->Value(), 2);
  dropdown_->SetOptions({"Only"});
  EXPECT_EQ(dropdown_->Value(), 0);
  EXPECT_EQ(driver_.ReadText("Caption"), "Only");
  dropdown_->ClearOptions();
  EXPECT_EQ(dropdown_->Value(), 0);
  EXPECT_EQ(driver_.ReadText("Caption"), "");
  EXPECT_THAT(seen_, ElementsAre(2));  // option changes clamp without notifying
}

TEST_F(DropdownTest, HidingTheDropdownClosesItsList) {
  Open();
  // Deactivating the object leads to OnDisable and so to Hide, which resets the list handle
  // without waiting for a frame.
  dropdown_->gameObject()->SetActive(false);
  EXPECT_FALSE(dropdown_->IsExpanded());
  // Destroyed objects are freed at the end of a frame, so one has to pass before the blocker is
  // looked up.
  harness_.Step();
  EXPECT_EQ(GameObject::Find("Blocker"), nullptr);
}

}  // namespace
}  // namespace engine
