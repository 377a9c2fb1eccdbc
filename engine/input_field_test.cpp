/*
 * Drives an InputField as a player would: the driver taps it for focus, text and edit keys go in
 * through the EventSystem, and a harness step delivers them. The fixture builds a fresh canvas for
 * each test and records both events in order, so a test can check the history of callbacks along
 * with the state of the field and its two Text children.
 */
#include "engine/input_field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"
#include "engine/text.h"
#include "engine/ui_test_driver.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class InputFieldTest : public ::testing::Test {
 protected:
  InputFieldTest() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Name", canvas);
    go->AddComponent<Image>();
    RectTransform::Of(go)->SetSizeDelta({600, 100});
    field_ = go->AddComponent<InputField>();
    label_ = GameObject::Create("Text", go)->AddComponent<Text>();
    placeholder_ = GameObject::Create("Placeholder", go)->AddComponent<Text>();
    field_->SetTextComponent(label_);
    field_->SetPlaceholder(placeholder_);
    field_->onValueChanged.Add([this](std::string s) { changes_.push_back(s); });
    field_->onEndEdit.Add([this](std::string s) { ends_.push_back(s); });
    GameObject* other = GameObject::Create("Ok", canvas);
    other->AddComponent<Image>();
    // Moved 500 down, well clear of a field that is 100 high, so a press on it counts as
    // elsewhere.
    RectTransform::Of(other)->SetAnchoredPosition({0, -500});
    other->AddComponent<Button>();
  }
  void Focus() { driver_.TapScreen(RectTransform::Of(field_->gameObject())->ScreenCenter()); }
  // Injected text waits for the next step; without focus it changes nothing.
  void Type(const std::string& text) {
    EventSystem::Current()->InjectText(text);
    harness_.Step();
  }
  void Key(EditKey key) {
    EventSystem::Current()->InjectEditKey(key);
    harness_.Step();
  }

  // Before the harness: ending the runtime ends the edit too.
  std::vector<std::string> changes_;
  std::vector<std::string> ends_;
  // Members are destroyed in reverse order, so the lists the field's callbacks append to are still
  // there when the runtime ends.
  TestHarness harness_;
  UiTestDriver driver_{&harness_};
  InputField* field_ = nullptr;
  Text* label_ = nullptr;
  Text* placeholder_ = nullptr;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndStopsAtTheLimit) {
  field_->SetCharacterLimit(4);
  Type("ignored");
  EXPECT_EQ(field_->GetText(), "");
  Focus();
  EXPECT_TRUE(field_->IsFocused());
  Type("ab");
  Type("c\nde");  // the line break is dropped, the rest cut at four
  EXPECT_EQ(field_->GetText(), "abcd");
  // The field is full, so this leaves the text alone and raises no event: changes_ stays at two
  // entries.
  Type("x");
  EXPECT_THAT(changes_, ElementsAre("ab", "abcd"));
  EXPECT_EQ(label_->GetText(), "abcd");
  EXPECT_FALSE(placeholder_->Enabled());
}

TEST_F(InputFieldTest, LimitCountsCodePointsForTypedAndSetText) {
  field_->SetCharacterLimit(3);
  // In UTF-8 ñ takes two bytes, so the three code points kept here are four bytes, and the third
  // Backspace below has to remove two bytes at once.
  field_->SetText("ñandú");
  EXPECT_EQ(field_->GetText(), "ñan");
  Focus();
  Key(EditKey::Backspace);
  Key(EditKey::Backspace);
  EXPECT_EQ(field_->GetText(), "ñ");
  Key(EditKey::Backspace);
  // Backspace on empty text does nothing.
  Key(EditKey::Backspace);
  EXPECT_EQ(field_->GetText(), "");
  EXPECT_TRUE(placeholder_->Enabled());
  field_->SetText("<color=red>");  // shown as typed
  EXPECT_EQ(label_->PlainText(), "<co");
}

TEST_F(InputFieldTest, ReturnOrAPressElsewhereEndsTheEdit) {
  Focus();
  Type("Ann");
  Key(EditKey::Return);
  EXPECT_FALSE(field_->IsFocused());
  // Return took the focus, so this is lost. The next edit resumes from "Ann", and typing "a" gives
  // "Anna".
  Type("ignored");
  Focus();
  Type("a");
  ASSERT_TRUE(driver_.ClickButton("Ok"));
  EXPECT_FALSE(field_->IsFocused());
  EXPECT_THAT(ends_, ElementsAre("Ann", "Anna"));
}

}  // namespace
}  // namespace engine
