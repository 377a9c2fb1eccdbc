/*
 * Builds the bug-report form out of UI objects each time its template is instantiated. Register
 * stores a closure over the API factory, and that closure hands the new root object to Build.
 * Build adds the canvas, a backdrop, the panel and two tabs over the same area, one with the
 * inputs and one with the loading message. The small Add functions each make one control with its
 * child texts and return its component. Build keeps these pointers until the end, when it adds the
 * ClickUpTool and gives them to it. Positions are offsets from the parent's centre, with y growing
 * upwards.
 */
#include "qa/bug_report/click_up_tool_canvas.h"

#include <utility>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/dropdown.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/templates.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "engine/ui_elements.h"
#include "qa/bug_report/click_up_tool.h"
#include "qa/debug_component.h"
#include "qa/tracker/click_up_api.h"

namespace QATools {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Element;
using engine::ui::Stretched;

// Widths inside the panel follow from kWidth, but the rows sit at fixed distances below the
// control tab's top. The last one, the status label, ends 1410 + 60 = 1470 below it in a tab 1580
// high, so kHeight can shrink by no more than 110 before that row leaves the tab.
constexpr float kWidth = 1000;
constexpr float kHeight = 1700;
constexpr float kCaptionSize = 30;
constexpr float kFieldSize = 34;

const Color kBackdrop{0.05f, 0.06f, 0.08f, 0.85f};
const Color kPanel{0.13f, 0.15f, 0.19f, 1};
const Color kPaper{0.95f, 0.95f, 0.95f, 1};
const Color kInk{0.08f, 0.08f, 0.1f, 1};
const Color kMuted{0.62f, 0.66f, 0.74f, 1};
const Color kField{0.96f, 0.96f, 0.94f, 1};
const Color kTagBackground{0.2f, 0.23f, 0.29f, 1};
const Color kCheck{0.2f, 0.75f, 0.35f, 1};
const Color kButton{0.75f, 0.78f, 0.85f, 1};
const Color kCreate{0.35f, 0.7f, 0.45f, 1};

engine::Text* AddText(GameObject* go, const std::string& text, float size, Color color,
                      engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(alignment);
  // These texts also show what testers type and what the tracker calls its boards, so markup in
  // them has to appear as written.
  t->SetSupportRichText(false);
  // The text lies over its control; as a raycast target it would take the press meant for the
  // button, field or row beneath it.
  t->SetRaycastTarget(false);
  return t;
}

// The field's heading sits above it as its child, so it shows and hides with the field.
void Heading(GameObject* field, Vector2 fieldSize, const std::string& text) {
  // The heading is 44 high and centred 30 above the field's top edge, so a row needs 52 free above
  // it. For a field 90 high the centre is at 45 + 30 = 75 and the heading covers 53 to 97.
  AddText(Element(field->Name() + "Heading", field, {0, fieldSize.y / 2 + 30}, {fieldSize.x, 44}), text, kCaptionSize,
          kMuted, engine::Alignment::MiddleLeft);
}

engine::Button* AddButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                          const std::string& label, Color color) {
  GameObject* go = Element(name, parent, position, size);
  go->AddComponent<engine::Image>()->SetColor(color);
  auto* button = go->AddComponent<engine::Button>();
  AddText(Stretched(name + "Label", go), label, 38, kInk);
  return button;
}

engine::Dropdown* AddDropdown(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
  GameObject* go = Element(name, parent, position, size);
  go->AddComponent<engine::Image>()->SetColor(kField);
  auto* dropdown = go->AddComponent<engine::Dropdown>();
  // The caption is shifted left and narrowed to leave the right end to the arrow. At a width of
  // 720 it covers -340 to 290 and the arrow 300 to 350.
  auto* caption = AddText(Element(name + "Caption", go, {-25, 0}, {size.x - 90, size.y}), "", kFieldSize, kInk,
                          engine::Alignment::MiddleLeft);
  AddText(Element(name + "Arrow", go, {size.x / 2 - 35, 0}, {50, size.y}), "v", kFieldSize, kMuted);
  dropdown->SetCaptionText(caption);
  return dropdown;
}

engine::InputField* AddInput(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                             const std::string& placeholder, engine::Alignment alignment) {
  GameObject* go = Element(name, parent, position, size);
  go->AddComponent<engine::Image>()->SetColor(kField);
  auto* input = go->AddComponent<engine::InputField>();
  // Leaves 20 at each side and 12 above and below. The typed text and the placeholder share this
  // box and alignment, so the hint stands exactly where the text will begin.
  const Vector2 inner{size.x - 40, size.y - 24};
  input->SetTextComponent(AddText(Element(name + "Text", go, {0, 0}, inner), "", kFieldSize, kInk, alignment));
  input->SetPlaceholder(AddText(Element(name + "Placeholder", go, {0, 0}, inner), placeholder, kFieldSize, kMuted, alignment));
  return input;
}

// A box with a check mark and its label; a press anywhere on the row flips it.
engine::Toggle* AddToggle(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                          const std::string& label, bool on, Color background) {
  GameObject* go = Element(name, parent, position, size);
  go->AddComponent<engine::Image>()->SetColor(background);
  GameObject* box = Element(name + "Box", go, {-size.x / 2 + 45, 0}, {56, 56});
  auto* boxImage = box->AddComponent<engine::Image>();
  boxImage->SetColor(kField);
  // The box, its check and the label all give up presses, which leaves the row's own image to
  // receive them wherever the row is touched.
  boxImage->SetRaycastTarget(false);
  auto* check = Element(name + "Check", box, {0, 0}, {36, 36})->AddComponent<engine::Image>();
  check->SetColor(kCheck);
  check->SetRaycastTarget(false);
  AddText(Element(name + "Label", go, {40, 0}, {size.x - 110, size.y}), label, kFieldSize, kPaper,
          engine::Alignment::MiddleLeft);
  auto* toggle = go->AddComponent<engine::Toggle>();
  toggle->SetGraphic(check);
  toggle->SetIsOnWithoutNotify(on);
  return toggle;
}

void Build(GameObject& root, const ClickUpToolCanvas::ApiFactory& makeApi) {
  using C = ClickUpToolCanvas;
  // Marks the whole form as a testers' object, which is how ClickUpTool::TakeScreenshot finds it
  // and keeps it out of the picture.
  root.AddComponent<DebugComponent>();
  root.AddComponent<engine::Canvas>()->SetSortingOrder(C::kSortingOrder);
  // Takes every press, so nothing under the form reacts.
  Stretched(C::kBackground, &root)->AddComponent<engine::Image>()->SetColor(kBackdrop);
  GameObject* panel = Element("ClickUpToolPanel", &root, {0, 0}, {kWidth, kHeight});
  panel->AddComponent<engine::Image>()->SetColor(kPanel);

  constexpr float top = kHeight / 2;
  AddText(Element(C::kTitle, panel, {-120, top - 70}, {700, 90}), "Bug report", 52, kPaper, engine::Alignment::MiddleLeft);
  auto* close = AddButton(C::kCloseButton, panel, {kWidth / 2 - 80, top - 70}, {120, 100}, "X", kButton);

  GameObject* controls = Element(C::kControlTab, panel, {0, -60}, {kWidth, kHeight - 120});
  constexpr float y0 = (kHeight - 120) / 2;  // the control tab's top
  constexpr float inner = kWidth - 60;

  // The board list shares its row with the refresh button: it is 720 wide and covers -470 to 250,
  // the button covers 270 to 470.
  auto* boards = AddDropdown(C::kParentList, controls, {-110, y0 - 105}, {inner - 220, 90});
  Heading(boards->gameObject(), {inner - 220, 90}, "Board");
  auto* refresh = AddButton(C::kRefreshButton, controls, {inner / 2 - 100, y0 - 105}, {200, 90}, "Refresh", kButton);

  auto* name = AddInput(C::kTaskName, controls, {0, y0 - 255}, {inner, 90}, "What went wrong, in a few words",
                        engine::Alignment::MiddleLeft);
  Heading(name->gameObject(), {inner, 90}, "Name");

  auto* description = AddInput(C::kTaskDescription, controls, {0, y0 - 505}, {inner, 260},
                               "What you did, what happened, what you expected", engine::Alignment::UpperLeft);
  Heading(description->gameObject(), {inner, 260}, "Description");

  GameObject* tags = Element(C::kTagsGroup, controls, {0, y0 - 815}, {inner, 210});
  // The heading is a child of the group too, made before the toggles, so a walk over the group's
  // children also meets an object without a Toggle.
  Heading(tags, {inner, 210}, "Tags");
  const auto& labels = C::TagLabels();
  // Three columns with two gaps of 10 fill the inner width: (1000 - 60 - 20) / 3 is about 306.7,
  // which puts the column centres near -316.7, 0 and 316.7.
  constexpr float tagWidth = (kWidth - 60 - 20) / 3;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const float x = -inner / 2 + tagWidth / 2 + static_cast<float>(i % 3) * (tagWidth + 10);
    // There are only two rows, so the grid holds six tags. A seventh, with index 6, would get
    // column 0 of the lower row, on top of index 3.
    const float y = i < 3 ? 55 : -55;
    AddToggle(C::kTagPrefix + labels[i], tags, {x, y}, {tagWidth, 95}, labels[i], false, kTagBackground);
  }

  auto* status = AddDropdown(C::kStatusSelector, controls, {-inner / 4 - 5, y0 - 1025}, {inner / 2 - 10, 90});
  auto* priority = AddDropdown(C::kPrioritySelector, controls, {inner / 4 + 5, y0 - 1025}, {inner / 2 - 10, 90});
  Heading(status->gameObject(), {inner / 2 - 10, 90}, "Status");
  Heading(priority->gameObject(), {inner / 2 - 10, 90}, "Priority");

  auto* screenshot = AddToggle(C::kSendScreenshotToggle, controls, {-inner / 4 - 5, y0 - 1135},
                               {inner / 2 - 10, 95}, "Send screenshot", true, kPanel);
  auto* system = AddToggle(C::kIncludeSystemDescriptionToggle, controls, {inner / 4 + 5, y0 - 1135},
                           {inner / 2 - 10, 95}, "Add system info", true, kPanel);

  auto* create = AddButton(C::kCreateTaskButton, controls, {0, y0 - 1265}, {560, 110}, "Create task", kCreate);
  auto* statusLabel = AddText(Element(C::kStatusLabel, controls, {0, y0 - 1410}, {inner, 120}), "", 34, kPaper);

  // Has the same place and size as the control tab, so either can stand in for the other without
  // moving anything. It starts hidden.
  GameObject* loading = Element(C::kLoadingTab, panel, {0, -60}, {kWidth, kHeight - 120});
  AddText(Element(C::kLoadingLabel, loading, {0, 0}, {kWidth - 100, 300}), ClickUpTool::kLoadingMessage, 60, kPaper);
  loading->SetActive(false);

  // Added last, when every control exists. The fields are filled after AddComponent returns, which
  // relies on the component waking only after Build is done, since it wires its controls as it
  // wakes.
  auto* tool = root.AddComponent<ClickUpTool>(makeApi ? makeApi() : std::make_shared<ClickUpAPI>());
  tool->ControlTab = controls;
  tool->LoadingTab = loading;
  tool->RefreshButton = refresh;
  tool->CreateTaskButton = create;
  tool->CloseButton = close;
  tool->ParentList = boards;
  tool->StatusSelector = status;
  tool->PrioritySelector = priority;
  tool->TaskName = name;
  tool->TaskDescription = description;
  tool->TagsGroup = tags;
  tool->SendScreenshotToggle = screenshot;
  tool->IncludeSystemDescriptionToggle = system;
  tool->StatusLabel = statusLabel;
}

}  // namespace

const std::vector<std::string>& ClickUpToolCanvas::TagLabels() {
  static const std::vector<std::string> labels{"Bug", "UI", "Gameplay", "Art", "Audio", "Crash"};
  return labels;
}

void ClickUpToolCanvas::Register(ApiFactory makeApi) {
  // The closure owns the factory, because it runs long after this call has returned and once for
  // each form.
  engine::Templates::Register(kTemplateName,
                              [makeApi = std::move(makeApi)](GameObject& root) { Build(root, makeApi); });
}

}  // namespace QATools
