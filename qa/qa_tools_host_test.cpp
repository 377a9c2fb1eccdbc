/*
 * Drives the QA panel as a person would, with injected keys, pointer events and button clicks by
 * object name. The fixture registers plain functions that leave their traces in the static Record,
 * creates the host from that registry and steps once before the test body. A test then opens the
 * panel, goes to a category page and compares Record with the texts on screen. Labels and credit
 * values refresh on a timer, so the tests of those rows advance the harness by seconds instead of
 * single steps.
 */
#include "qa/qa_tools_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_field.h"
#include "engine/log_capture.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/test_harness.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/ui_test_driver.h"
#include "qa/time_scale.h"

namespace QAToolsPanel {
namespace {

// Static because the commands are registered as plain function pointers and have no object to
// write to. The values outlive a fixture, so its constructor has to reset each of them.
struct Record {
  static inline std::vector<std::string> calls;
  static inline std::map<std::string, double> credits;
  static inline int labelReads = 0;
};

void Shortcut() { Record::calls.push_back("shortcut"); }
void OpenTool() { Record::calls.push_back("tool"); }
void Pair(int a, int b) { Record::calls.push_back("pair " + std::to_string(a) + " " + std::to_string(b)); }
// Returns the total after the step, and a credit not seen before starts at 0. A step of 0
// therefore reads the total without changing it, which is how the credits row gets its value.
double Credit(std::string id, double step) { return Record::credits[id] += step; }
// Numbers each read, so a test can count the refreshes and also tell whether the text on screen
// comes from the latest one.
engine::Task<std::string> Counter() { co_return "read " + std::to_string(++Record::labelReads); }
engine::Task<std::string> Slot() { co_return "snapshot 1\n<color=\"green\">OK</color>"; }
// Has many short lines, so that its background must become several times as high as a row.
engine::Task<std::string> Manifest() { co_return "Branch:\nmain\n\nCommit:\nabc\n\nBuild Number:\n7\n\nApp Version:\n1.0\n"; }

class QAToolsHostTest : public ::testing::Test {
 protected:
  QAToolsHostTest() {
    Record::calls.clear();
    Record::credits.clear();
    Record::labelReads = 0;
    auto registry = std::make_shared<QAToolsRegistry>();
    registry->Add("Shortcut", &Shortcut,
                  {Widgets::KeyboardShortcut::QAToolsKeyboardShortcutAttribute{engine::KeyCode::F5, "Run the thing"}});
    // Cheats gets an input row, a credits row and a label, so the tests of these three open the
    // same page.
    registry->Add("Pair", &Pair, {QAToolsInputText{{"Cheats"}, "Pair", 1, 1, 0.8f}});
    registry->Add("Credit", &Credit, {Widgets::CreditsButton::QAToolsCreditsButtonAttribute{{"Cheats"}, "Gold", 0.5f}});
    // The 1 is the refresh delay in seconds, which the waits of 1.1, 1.5 and 2.5 seconds below are
    // measured against.
    registry->Add("Counter", &Counter, {QAToolsLabel{{"Cheats"}, {}, 1, 0, 0.24f, 0.5f}});
    registry->Add("Slot", &Slot, {QAToolsLabel{{"Labels"}, {}, 1, 0, 0.24f, 0.5f}});
    registry->Add("Manifest", &Manifest, {QAToolsLabel{{"Manifest"}, {}, 1, 0, 0.24f, 0.5f}});
    QATools::TimeScale::Register(*registry);
    QAToolsCategoryLevelButtonAttribute tool;
    tool.category = "Tool";
    registry->Add("OpenTool", &OpenTool, {tool});
    host = QAToolsHost::Create(registry);
    harness.Step();
  }
  // The time scale is global and one test leaves it changed, so it goes back to 1 here; a scale of
  // 0 would freeze the labels of the next test.
  ~QAToolsHostTest() override { engine::Time::SetTimeScale(1); }

  // Declared before the driver, which keeps a pointer to it: members are built in this order and
  // destroyed in reverse.
  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
  QAToolsHost* host = nullptr;
};

TEST_F(QAToolsHostTest, AShortcutKeyRunsItsCommandWithThePanelClosedAndItsRowNamesTheKey) {
  ASSERT_NE(host, nullptr);
  // The press and the release each get a frame of their own. One entry is expected over both, so
  // the release must not run the command again.
  engine::Input::InjectKeyDown(engine::KeyCode::F5);
  harness.Step();
  engine::Input::InjectKeyUp(engine::KeyCode::F5);
  harness.Step();
  EXPECT_EQ(Record::calls, std::vector<std::string>{"shortcut"});
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Keyboard Shortcuts"));
  EXPECT_EQ(ui.ReadText("QAShortcut_F5_Key"), "F5");
  EXPECT_EQ(ui.ReadText("QAShortcut_F5_Description"), "Run the thing");
}

TEST_F(QAToolsHostTest, ACategoryOfCategoryLevelButtonsOnlyHasItsButtonOnTheListAndNoEmptyPage) {
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  EXPECT_EQ(engine::GameObject::Find("QACategory_Tool"), nullptr);
  // The registry does list "Tool", as its categories come from the declarations of whatever kind;
  // the host has to leave it out of its own list.
  EXPECT_EQ(std::count(host->Categories().begin(), host->Categories().end(), "Tool"), 0);
  ASSERT_TRUE(ui.ClickButton("QACategoryButton_Tool"));
  EXPECT_EQ(Record::calls, std::vector<std::string>{"tool"});
  // The title is still that of the category list, so running such a button does not leave the
  // list.
  EXPECT_EQ(ui.ReadText("QAToolsTitle"), "QA Tools");
}

TEST_F(QAToolsHostTest, AnInputRowRunsWithTheTypedTextsOnlyWhenTheyConvert) {
  engine::LogCapture log;
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Cheats"));
  auto* first = engine::GameObject::Find("QAInput_Pair_Arg0")->GetComponent<engine::InputField>();
  auto* second = engine::GameObject::Find("QAInput_Pair_Arg1")->GetComponent<engine::InputField>();
  first->SetText("5");
  // The first text converts and the second does not, so the whole call must be dropped instead of
  // running with one good argument.
  second->SetText("x");
  ASSERT_TRUE(ui.ClickButton("QAInput_Pair_Run"));
  EXPECT_TRUE(Record::calls.empty());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not convert x to int"));
  // Only the second field is typed again; the first must still hold its 5 after the failed run for
  // "pair 5 7" to come out.
  second->SetText("7");
  ASSERT_TRUE(ui.ClickButton("QAInput_Pair_Run"));
  EXPECT_EQ(Record::calls, std::vector<std::string>{"pair 5 7"});
}

TEST_F(QAToolsHostTest, ACreditsRowStepsTheCreditAndShowsItsValue) {
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Cheats"));
  EXPECT_EQ(ui.ReadText("QACredits_Gold_Name"), "Gold");
  for (const char* button : {"QACredits_Gold_+1000", "QACredits_Gold_+10", "QACredits_Gold_-100", "QACredits_Gold_-1"})
    ASSERT_TRUE(ui.ClickButton(button)) << button;
  // 1000 + 10 - 100 - 1 = 909, so each of the four buttons must have applied its own step exactly
  // once.
  EXPECT_DOUBLE_EQ(Record::credits["Gold"], 909);
  // Longer than the 0.5 second refresh declared for the row, so the value text has been read again
  // by now.
  harness.StepSeconds(0.6);
  EXPECT_EQ(ui.ReadText("QACredits_Gold_Value"), "909");
}

TEST_F(QAToolsHostTest, TimeScaleButtonsSetTheScaleAndStopTimeFreezesLabelRefreshes) {
  struct Case {
    const char* label;
    double scale;
  };
  // "Stop time!" has to stay last: the second half of the test relies on the scale of 0 that it
  // leaves behind.
  const Case cases[] = {{"time 20x", 20},  {"time 2x", 2},      {"time 5x", 5},      {"time 100x", 100},
                        {"Normal Time", 1}, {"time 1/2", 0.5},  {"time 1/5", 0.2},   {"time 1/20", 0.05},
                        {"Over 1/100", 0.01}, {"Stop time!", 0}};
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Time Scale"));
  for (const Case& c : cases) {
    ASSERT_TRUE(ui.ClickButton(c.label)) << c.label;
    EXPECT_NEAR(engine::Time::TimeScale(), c.scale, 1e-6) << c.label;
  }
  // Time stopped: the label read once when its page opened and reads no more.
  ASSERT_TRUE(ui.ClickButton("QAToolsBack"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Cheats"));
  harness.StepSeconds(1.5);
  // Taken after a wait, so that the read made on opening the page is already counted; the next
  // five seconds must add nothing.
  const int frozen = Record::labelReads;
  harness.StepSeconds(5);
  EXPECT_EQ(Record::labelReads, frozen);
  engine::Time::SetTimeScale(1);
  harness.StepSeconds(2.5);
  // With a delay of 1 second, 2.5 seconds at normal speed leave room for two more reads, which
  // also shows that the stopped wait goes on once the scale is back.
  EXPECT_GE(Record::labelReads, frozen + 2);
  EXPECT_EQ(ui.ReadText("QALabel_Counter_Text"), "read " + std::to_string(Record::labelReads));
}

TEST_F(QAToolsHostTest, LabelsGoOnRefreshingAfterTheHostWasHiddenAndShownAgain) {
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Cheats"));
  harness.StepSeconds(1.5);
  // The host starts its routines at each enabling, so the refresh loops have to come back after it
  // was inactive for a frame. The count is taken after showing it again, and 2.5 seconds must then
  // bring at least two new reads.
  host->gameObject()->SetActive(false);
  harness.Step();
  host->gameObject()->SetActive(true);
  const int before = Record::labelReads;
  harness.StepSeconds(2.5);
  EXPECT_GE(Record::labelReads, before + 2);
  EXPECT_EQ(ui.ReadText("QALabel_Counter_Text"), "read " + std::to_string(Record::labelReads));
}

TEST_F(QAToolsHostTest, ALabelShowsItsColouredTextOnABackgroundAsWideAsItsRow) {
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Labels"));
  harness.StepSeconds(1.1);  // the next refresh
  // The commands quote the colour ("<color=\"green\">"); the tag takes effect all the same.
  EXPECT_EQ(ui.ReadText("QALabel_Slot_Text"), "snapshot 1\nOK");
  const auto* row = engine::RectTransform::Of(engine::GameObject::Find("QALabel_Slot"));
  const auto* background = engine::RectTransform::Of(engine::GameObject::Find("QALabel_Slot_Background"));
  const auto* text = engine::GameObject::Find("QALabel_Slot_Text")->GetComponent<engine::Text>();
  EXPECT_FLOAT_EQ(background->Size().x, row->Size().x);
  // The same sum as in PropertyDrawUpdate: the rendered height of the text plus 20. The two must
  // change together.
  EXPECT_FLOAT_EQ(background->Size().y, text->PreferredHeight() + 20);
  EXPECT_FLOAT_EQ(background->AnchoredPosition().x, 0);
}

TEST_F(QAToolsHostTest, ALongLabelGrowsDownFromItsRowAndLeavesTheHeaderButtonsFree) {
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Manifest"));
  harness.StepSeconds(1.1);
  auto* row = engine::RectTransform::Of(engine::GameObject::Find("QALabel_Manifest"));
  auto* background = engine::RectTransform::Of(engine::GameObject::Find("QALabel_Manifest_Background"));
  ASSERT_GT(background->Size().y, 3 * row->Size().y) << "a text of many lines";
  // The upper edges must coincide within half a pixel, so the extra height can only go downwards,
  // away from the header.
  EXPECT_NEAR(background->ScreenRect().YMax(), row->ScreenRect().YMax(), 0.5f);
  // The Back button must still take a click while the long text is on the page.
  ASSERT_TRUE(ui.ClickButton("QAToolsBack"));
  EXPECT_EQ(ui.ReadText("QAToolsTitle"), "QA Tools");
}

TEST_F(QAToolsHostTest, ThreeCornerTapsHideTheButtonAndThreeMoreShowIt) {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  // Steps between press and release, so that the host gets a frame with the pointer down for each
  // tap.
  const auto tap = [&](engine::Vector2 at) {
    engine::Input::InjectPointerDown(0, at);
    harness.Step();
    engine::Input::InjectPointerUp(0, at);
    harness.Step();
  };
  // Three different corners, each 5 pixels inside the screen edges. The same sequence hides the
  // button and shows it again, so it works as a toggle.
  const auto tapCorners = [&] {
    tap({w - 5, h - 5});
    tap({5, h - 5});
    tap({w - 5, 5});
  };
  tapCorners();
  EXPECT_FALSE(ui.ClickButton("QAToolsButton"));
  tapCorners();
  EXPECT_TRUE(ui.ClickButton("QAToolsButton"));
  EXPECT_TRUE(host->IsPanelOpen());
}

TEST_F(QAToolsHostTest, DraggingTheButtonMovesItWithoutOpeningThePanel) {
  engine::GameObject* button = engine::GameObject::Find(QAToolsHost::kButtonName);
  ASSERT_NE(button, nullptr);
  auto* rect = engine::RectTransform::Of(button);
  const engine::Vector2 centre = rect->ScreenCenter();
  engine::Input::InjectPointerDown(0, centre);
  harness.Step();
  // The pointer is still down here, so the move counts as a drag; the release that follows must
  // not be taken for a click although it began on the button.
  engine::Input::InjectPointerMove(0, {centre.x + 300, centre.y + 400});
  harness.Step();
  engine::Input::InjectPointerUp(0, {centre.x + 300, centre.y + 400});
  harness.Step();
  EXPECT_FALSE(host->IsPanelOpen());
  // The centre moves by the same 300 and 400 pixels as the pointer, within a pixel.
  EXPECT_NEAR(rect->ScreenCenter().x, centre.x + 300, 1);
  EXPECT_NEAR(rect->ScreenCenter().y, centre.y + 400, 1);
  // A plain click afterwards must open the panel, so nothing of the drag may linger.
  ASSERT_TRUE(ui.ClickButton(QAToolsHost::kButtonName));
  EXPECT_TRUE(host->IsPanelOpen());
}

}  // namespace
}  // namespace QAToolsPanel
