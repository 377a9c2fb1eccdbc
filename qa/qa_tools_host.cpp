/*
 * Builds the whole QA panel in code and then runs it: the floating button opens the panel, the
 * category list leads to one page per category, and the controls on a page call the commands they
 * were declared with. Awake creates everything once, and navigation afterwards only switches which
 * objects are active. Building also fills the lists that later methods work from: routines for
 * OnEnable, shortcuts and fields for Update, and the console rows for ShowConsoleEntries. Awake
 * therefore has to come before OnEnable, or there would be no routines to start.
 */
#include "qa/qa_tools_host.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/input_field.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "qa/credits_button.h"
#include "qa/debug_component.h"
#include "qa/draggable_button.h"
#include "qa/keyboard_shortcut.h"
#include "qa/triple_touch_disable.h"

namespace QAToolsPanel {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Element;
using engine::ui::Stretched;

// Layout in canvas units from the centre of the content box, so x runs from -540 to 540 and y from
// 900 at the top to -900. Two 510-wide cells centred at -265 and 265 leave 20 units between them
// and 20 at each side.
constexpr float kContentWidth = 1080;
constexpr float kContentHeight = 1800;
constexpr float kTop = kContentHeight / 2;
constexpr float kHeaderY = kTop - 70;
constexpr float kFirstRowY = kTop - 190;
constexpr float kCellWidth = 510;
constexpr float kCellHeight = 100;
constexpr float kRowStep = 112;
constexpr float kColumnX = 265;
constexpr std::size_t kConsoleRows = 5;
// Half the 20 units a label's background adds to its text's height.
constexpr float kLabelPadding = 10;

const Color kInk{0.08f, 0.08f, 0.1f, 1};
const Color kPaper{0.95f, 0.95f, 0.95f, 1};
const Color kPanelBackground{0.1f, 0.11f, 0.14f, 0.94f};
const Color kHeaderButton{0.75f, 0.78f, 0.85f, 1};

engine::Text* AddText(GameObject* go, const std::string& text, float size, Color color,
                      engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(alignment);
  t->SetSupportRichText(true);
  // A text must not take the press meant for the button or field it lies on.
  t->SetRaycastTarget(false);
  return t;
}

// The label is a child of the button's object, which is how BuildConsoleEntries later finds a
// row's text from its button.
engine::Button* AddButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                          const std::string& label, Color color, float fontSize = 34) {
  GameObject* go = Element(name, parent, position, size);
  go->AddComponent<engine::Image>()->SetColor(color);
  auto* button = go->AddComponent<engine::Button>();
  AddText(Stretched(name + "Label", go), label, fontSize, kInk);
  return button;
}

// Places items two to a line, or one across the line, from the top of a page down.
class Grid {
 public:
  explicit Grid(float top) : y(top) {}
  // Gives the centre of the next cell, left before right, and moves down after the right one. From
  // y = 710 the calls return (-265, 710), (265, 710) and (-265, 598).
  Vector2 Cell() {
    const Vector2 at{column == 0 ? -kColumnX : kColumnX, y};
    if (++column == 2) NewLine();
    return at;
  }
  // Takes a full-width line and returns its centre, first closing a half-filled row so the two do
  // not overlap. y is the centre of a row 100 high, so a taller line is centred lower to keep its
  // top edge in place: at y = 710 a height of 200 gives 660, and the next row is at 710 - 212 =
  // 498.
  float Line(float height) {
    if (column != 0) NewLine();
    const float centre = y - (height - kCellHeight) / 2;
    y -= height - kCellHeight + kRowStep;
    return centre;
  }
  // Where the next full-width row would be centred, without taking it; a half-filled row counts as
  // used.
  float Next() const { return column == 0 ? y : y - kRowStep; }

 private:
  void NewLine() {
    column = 0;
    y -= kRowStep;
  }
  float y;
  int column = 0;
};

// Keeps the names apart when one command has several labels on a page: for a command Fps, index 0
// gives QALabel_Fps and index 1 gives QALabel_Fps_1.
std::string LabelRowName(const QAToolsCommand& command, int index) {
  return "QALabel_" + command.name + (index == 0 ? "" : "_" + std::to_string(index));
}

// Stops at the first declaration that BuildPage would turn into a row. Category-level buttons have
// no branch there, because Awake puts them on the list instead.
bool HasPageRows(const QAToolsRegistry& registry, const std::string& category) {
  for (const auto& command : registry.Commands())
    for (const auto& declaration : command->declarations)
      if (!std::holds_alternative<QAToolsCategoryLevelButtonAttribute>(declaration) && CategoryOf(declaration) == category)
        return true;
  return false;
}

}  // namespace

// Returns null outside development builds, before any object is made, so a caller has to check the
// result. Either argument may be null: without a registry the panel has no categories, and without
// a console it has no entry rows.
QAToolsHost* QAToolsHost::Create(std::shared_ptr<const QAToolsRegistry> registry, std::shared_ptr<DebugConsole> console) {
  if (!engine::Application::IsDevelopmentBuild()) return nullptr;
  GameObject* root = GameObject::Create(kObjectName);
  engine::Object::DontDestroyOnLoad(root);
  return root->AddComponent<QAToolsHost>(std::move(registry), std::move(console));
}

QAToolsHost::QAToolsHost(std::shared_ptr<const QAToolsRegistry> registry, std::shared_ptr<DebugConsole> console)
    : registry(std::move(registry)), console(std::move(console)) {}

void QAToolsHost::Awake() {
  GameObject* root = gameObject();
  root->AddComponent<DebugComponent>();
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // A category of category-level buttons only has nothing to show on a page of its own.
  for (const std::string& category : registry ? registry->Categories() : std::vector<std::string>{})
    if (HasPageRows(*registry, category)) categories.push_back(category);

  // The floating button, anchored at the lower-left corner so its position is in canvas units.
  GameObject* button = GameObject::Create(kButtonName, root);
  auto* rect = engine::RectTransform::Of(button);
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetSizeDelta({130, 130});
  rect->SetAnchoredPosition({90, 520});
  button->AddComponent<engine::Image>()->SetColor({0.95f, 0.35f, 0.2f, 0.9f});
  button->AddComponent<engine::Button>();  // lets the test driver find and press it
  AddText(Stretched("QAToolsButtonLabel", button), "QA", 48, Color::White());
  auto* draggable = button->AddComponent<DraggableButton>();
  // The handle is tested at each click, so a click after the host is gone does nothing. The other
  // handlers that need the host hold it in the same way.
  draggable->OnClick.Add([self = engine::Handle<QAToolsHost>(this)] {
    if (self) self->OpenPanel();
  });
  root->AddComponent<TripleTouchDisable>()->objectsToToggle = {button};

  panel = Stretched(kPanelName, root);
  panel->AddComponent<engine::Image>()->SetColor(kPanelBackground);  // takes every press under the panel
  GameObject* content = GameObject::Create("QAToolsContent", panel);
  auto* contentRect = engine::RectTransform::Of(content);
  // With anchors and pivot at the top centre, the box hangs from the panel's top edge, and a
  // taller screen leaves its spare room below the rows.
  contentRect->SetAnchors({0.5f, 1}, {0.5f, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetSizeDelta({kContentWidth, kContentHeight});
  contentRect->SetAnchoredPosition({0, 0});

  title = AddText(Element("QAToolsTitle", content, {0, kHeaderY}, {700, 100}), "QA Tools", 48, kPaper);
  back = AddButton("QAToolsBack", content, {-450, kHeaderY}, {150, 100}, "<", kHeaderButton, 52)->gameObject();
  back->GetComponent<engine::Button>()->onClick.Add([self = engine::Handle<QAToolsHost>(this)] {
    if (self) self->ShowCategoryList();
  });
  AddButton("QAToolsClose", content, {450, kHeaderY}, {150, 100}, "X", kHeaderButton, 52)
      ->onClick.Add([self = engine::Handle<QAToolsHost>(this)] {
        if (self) self->ClosePanel();
      });

  list = Element("QAToolsCategories", content, {0, 0}, {kContentWidth, kContentHeight});
  // One grid serves both loops, so the category-level buttons carry on from the cell after the
  // last category.
  Grid grid(kFirstRowY);
  for (const std::string& category : categories) {
    AddButton("QACategory_" + category, list, grid.Cell(), {kCellWidth, kCellHeight}, category, {0.55f, 0.7f, 0.95f, 1})
        ->onClick.Add([self = engine::Handle<QAToolsHost>(this), category] {
          if (self) self->OpenCategory(category);
        });
  }
  // Category-level buttons run from the list itself.
  for (const auto& command : registry ? registry->Commands() : std::vector<std::shared_ptr<const QAToolsCommand>>{})
    for (const auto& declaration : command->declarations)
      if (const auto* d = std::get_if<QAToolsCategoryLevelButtonAttribute>(&declaration)) {
        // The click handler shares ownership of the info, which keeps it alive after this loop,
        // and it needs nothing from the host.
        auto info = std::make_shared<const QAToolsCategoryLevelButtonInfo>(command, *d);
        AddButton("QACategoryButton_" + d->category, list, grid.Cell(), {kCellWidth, kCellHeight}, d->category,
                  {1, 0.85f, 0.45f, 1})
            ->onClick.Add([info] { info->Invoke(); });
      }

  for (const std::string& category : categories) {
    // Pages and list cover the same area, so only one of them may be active at a time;
    // OpenCategory and ShowCategoryList both keep to this.
    GameObject* page = Element("QAPage_" + category, content, {0, 0}, {kContentWidth, kContentHeight});
    BuildPage(category, page);
    page->SetActive(false);
    pages[category] = page;
  }
  back->SetActive(false);
  panel->SetActive(false);
}

// Goes through the commands in registry order and adds a row for each declaration of this
// category, so one command can appear on several pages. It also appends to fields, routines and
// shortcuts, and a second call for the same category would start its refreshes and run its
// shortcuts twice. The registry must not be null; Awake calls this only for categories taken from
// one.
void QAToolsHost::BuildPage(const std::string& category, GameObject* page) {
  Grid grid(kFirstRowY);
  std::map<std::string, int> labelCounts;
  for (const auto& command : registry->Commands()) {
    for (const auto& declaration : command->declarations) {
      if (CategoryOf(declaration) != category) continue;
      if (const auto* d = std::get_if<QAToolsButtonAttribute>(&declaration)) {
        auto info = std::make_shared<const QAToolsButtonInfo>(command, *d);
        AddButton(info->ButtonName(), page, grid.Cell(), {kCellWidth, kCellHeight}, info->ButtonName(), info->Color())
            ->onClick.Add([info] { info->Invoke(); });
      } else if (const auto* d = std::get_if<QAToolsInputText>(&declaration)) {
        auto info = std::make_shared<const QAToolsInputTextInfo>(command, *d);
        const std::string name = "QAInput_" + info->Name();
        GameObject* row = Element(name, page, {0, grid.Line(kCellHeight)}, {kContentWidth - 40, kCellHeight});
        row->AddComponent<engine::Image>()->SetColor(info->Color());
        AddText(Element(name + "_Name", row, {-380, 0}, {260, kCellHeight}), info->Name(), 30, kInk);
        // At least 1, so a command without parameters does not divide by zero; the loop then adds
        // no field. The fields share x from -240 to 240: two of them get 240 each, centred at -120
        // and 120, and are drawn 10 narrower to leave a gap.
        const std::size_t n = std::max<std::size_t>(info->ArgTypes().size(), 1);
        const float fieldWidth = 480.0f / static_cast<float>(n);
        std::vector<engine::Handle<engine::InputField>> rowFields;
        for (std::size_t i = 0; i < info->ArgTypes().size(); ++i) {
          GameObject* field = Element(name + "_Arg" + std::to_string(i), row,
                                      {-240 + fieldWidth * (static_cast<float>(i) + 0.5f), 0}, {fieldWidth - 10, 80});
          field->AddComponent<engine::Image>()->SetColor(Color::White());
          auto* input = field->AddComponent<engine::InputField>();
          input->SetTextComponent(AddText(Stretched(name + "_Arg" + std::to_string(i) + "Text", field), "", 30, kInk));
          rowFields.emplace_back(input);
          // Kept for the whole host as well, so that AnyFieldFocused can look at the fields of
          // every page.
          fields.emplace_back(input);
        }
        AddButton(name + "_Run", row, {400, 0}, {200, 80}, "Run", kHeaderButton)
            ->onClick.Add([info, rowFields] {
              // The texts are read at the press, in parameter order. A field that is gone gives an
              // empty text, so the number of texts still matches the number of parameters.
              std::vector<std::string> texts;
              for (const auto& f : rowFields) texts.push_back(f ? f->GetText() : std::string());
              info->Invoke(texts);
            });
        // Run is the one button this branch adds to the row, so the search by type finds it. An
        // unsupported command keeps its row but cannot be pressed.
        if (!info->Supported()) row->GetComponentInChildren<engine::Button>()->SetInteractable(false);
      } else if (const auto* d = std::get_if<QAToolsLabel>(&declaration)) {
        auto info = std::make_shared<const QAToolsLabelInfo>(command, *d);
        const std::string name = LabelRowName(*command, labelCounts[command->name]++);
        GameObject* row = Element(name, page, grid.Cell(), {kCellWidth, kCellHeight});
        // Background and text hang from the row's top, so a long text grows down the page rather
        // than over the header; the refresh sets the background's own size (fixed anchors).
        auto* background = Element(name + "_Background", row, {0, kCellHeight / 2}, {kCellWidth, kCellHeight});
        engine::RectTransform::Of(background)->SetPivot({0.5f, 1});
        auto* image = background->AddComponent<engine::Image>();
        image->SetColor(info->Color());
        image->SetRaycastTarget(false);
        // The row's top edge is at y = 50 and the text starts at 40, which leaves half of the
        // background's extra height above it and half below.
        auto* textObject = Element(name + "_Text", row, {0, kCellHeight / 2 - kLabelPadding}, {kCellWidth, kCellHeight});
        engine::RectTransform::Of(textObject)->SetPivot({0.5f, 1});
        auto* text = AddText(textObject, "", 28, kPaper, engine::Alignment::UpperCenter);
        // Only stored here; OnEnable makes the call. The outer lambda can hold `this` because the
        // host owns the list it sits in, while the running task gets just the shared info and
        // handles, which can tell when their objects are gone.
        routines.push_back([this, info, text = engine::Handle<engine::Text>(text),
                            rect = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(background))] {
          Routines().Start([info, text, rect](std::stop_token token) {
            return QAToolsLabelInfo::PropertyDrawUpdate(info, text, rect, token);
          });
        });
      } else if (const auto* d = std::get_if<Widgets::CreditsButton::QAToolsCreditsButtonAttribute>(&declaration)) {
        auto info = std::make_shared<const Widgets::CreditsButton::QAToolsCreditsButtonInfo>(command, *d);
        const std::string name = "QACredits_" + info->CreditId;
        // A double row: the texts sit in the upper half at y = 50 and the step buttons in the
        // lower half at y = -50.
        GameObject* row = Element(name, page, {0, grid.Line(2 * kCellHeight)}, {kContentWidth - 40, 2 * kCellHeight});
        row->AddComponent<engine::Image>()->SetColor({0.85f, 0.9f, 0.85f, 1});
        auto* widget = row->AddComponent<Widgets::CreditsButton::CreditsButton>();
        widget->creditNameText = AddText(Element(name + "_Name", row, {-250, 50}, {480, 80}), "", 34, kInk);
        widget->valueText = AddText(Element(name + "_Value", row, {250, 50}, {480, 80}), "", 34, kInk);
        for (std::size_t i = 0; i < 4; ++i) {
          const auto step = static_cast<int>(Widgets::CreditsButton::CreditsButton::kSteps[i]);
          // Index 0 is furthest from the middle and index 3 nearest: the offsets are 437.5, 312.5,
          // 187.5 and 62.5, to the left for minus and to the right for plus. Buttons 115 wide at
          // steps of 125 leave gaps of 10, also between the two innermost.
          const float offset = 62.5f + 125.0f * static_cast<float>(3 - i);
          widget->minusButton[i] = AddButton(name + "_-" + std::to_string(step), row, {-offset, -50}, {115, 80},
                                             "-" + std::to_string(step), {1, 0.75f, 0.75f, 1}, 28);
          widget->plusButton[i] = AddButton(name + "_+" + std::to_string(step), row, {offset, -50}, {115, 80},
                                            "+" + std::to_string(step), {0.75f, 1, 0.75f, 1}, 28);
        }
        // Comes after the texts and all eight buttons are assigned, so Setup has the complete
        // widget to work on.
        widget->Setup(info);
        routines.push_back([this, info, handle = engine::Handle<Widgets::CreditsButton::CreditsButton>(widget)] {
          Routines().Start([info, handle](std::stop_token token) {
            return Widgets::CreditsButton::CreditsButton::PropertyDrawUpdate(info, handle, token);
          });
        });
      } else if (const auto* d = std::get_if<Widgets::KeyboardShortcut::QAToolsKeyboardShortcutAttribute>(&declaration)) {
        auto info = std::make_shared<const Widgets::KeyboardShortcut::QAToolsKeyboardShortcutInfo>(command, *d);
        const std::string key(engine::KeyCodeName(info->Key));
        GameObject* row = Element("QAShortcut_" + key, page, {0, grid.Line(kCellHeight)}, {kContentWidth - 40, kCellHeight});
        row->AddComponent<engine::Image>()->SetColor({0.9f, 0.9f, 0.8f, 1});
        auto* shortcut = row->AddComponent<Widgets::KeyboardShortcut::KeyboardShortcut>();
        shortcut->keyValue = AddText(Element("QAShortcut_" + key + "_Key", row, {-380, 0}, {260, kCellHeight}), "", 34, kInk);
        shortcut->functionName =
            AddText(Element("QAShortcut_" + key + "_Description", row, {130, 0}, {740, kCellHeight}), "", 30, kInk);
        shortcut->Setup(key, info->Description);
        // The row is for reading only. Update watches the key through this list, so the shortcut
        // works with its page hidden or the panel closed.
        shortcuts.push_back({info});
      }
    }
  }
  // Next() is read after the loop, when the command rows have taken their places, so the entries
  // start below them.
  if (console && category == DebugConsole::kCategory) BuildConsoleEntries(page, grid.Next());
}

// Makes a fixed set of empty rows that ShowConsoleEntries refills, rather than creating objects
// per entry. consoleRows and consoleRowIds grow together, and the same index in both means the
// same row. With top = 710 the rows lie at 610, 510, 410, 310 and 210.
void QAToolsHost::BuildConsoleEntries(GameObject* page, float top) {
  AddText(Element("QAConsoleHeading", page, {-200, top}, {600, 80}), "Latest entries (tap to select)", 30, kPaper);
  AddButton("QAConsoleRefresh", page, {kColumnX + 80, top}, {350, 80}, "Refresh", kHeaderButton)
      ->onClick.Add([self = engine::Handle<QAToolsHost>(this)] {
        if (self) self->ShowConsoleEntries();
      });
  for (std::size_t i = 0; i < kConsoleRows; ++i) {
    const std::string name = "QAConsoleEntry_" + std::to_string(i);
    const float y = top - 100 - 100 * static_cast<float>(i);
    auto* button = AddButton(name, page, {0, y}, {kContentWidth - 40, 90}, "", {0.8f, 0.8f, 0.8f, 1}, 24);
    consoleRows.emplace_back(button->GetComponentInChildren<engine::Text>());
    consoleRowIds.push_back(0);
    // Captures the row's index and not an entry's id, since the entry in a row changes with each
    // refill. Id 0 marks an empty row, whose press is ignored. Refilling after Select moves the ">
    // " mark.
    button->onClick.Add([self = engine::Handle<QAToolsHost>(this), i] {
      if (!self || self->consoleRowIds[i] == 0) return;
      self->console->Select(self->consoleRowIds[i]);
      self->ShowConsoleEntries();
    });
  }
}

void QAToolsHost::ShowConsoleEntries() {
  if (!console) return;
  const auto entries = console->Entries();
  const auto selected = console->Selected();
  for (std::size_t i = 0; i < consoleRows.size(); ++i) {
    const bool has = i < entries.size();
    // Row 0 takes the last entry and the rows below go backwards. With 7 entries the five rows
    // show indexes 6 to 2; with 3, the last two rows get no entry, id 0 and an empty text.
    const auto* entry = has ? &entries[entries.size() - 1 - i] : nullptr;
    consoleRowIds[i] = entry ? entry->id : 0;
    std::string text;
    if (entry) {
      // Keeps at most the first 90 characters and turns line breaks into spaces, so a long message
      // does not spread over the rows below.
      std::string message = entry->message.substr(0, 90);
      std::replace(message.begin(), message.end(), '\n', ' ');
      text = (selected && selected->id == entry->id ? "> " : "") + std::string("[") +
             std::string(engine::LogTypeName(entry->type)) + "] " + message;
    }
    if (auto* t = consoleRows[i].Get()) {
      // AddText switched rich text on, but a logged message may contain tags of its own, and here
      // they should appear as written.
      t->SetSupportRichText(false);
      t->SetText(text);
    }
  }
}

void QAToolsHost::OnEnable() {
  // Again at each enabling: hiding the host (as the bug report's screenshot does) stops them.
  for (auto& start : routines) start();
}

void QAToolsHost::Update() {
  // While a field has the focus no shortcut runs, or typing a value could set off commands.
  // Otherwise every shortcut is checked, so two commands declared with the same key both run.
  if (AnyFieldFocused()) return;
  for (const Shortcut& shortcut : shortcuts)
    if (engine::Input::GetKeyDown(shortcut.info->Key)) shortcut.info->Invoke();
}

bool QAToolsHost::AnyFieldFocused() const {
  // A handle whose field is gone counts as not focused.
  return std::any_of(fields.begin(), fields.end(), [](const auto& f) { return f && f->IsFocused(); });
}

void QAToolsHost::OpenPanel() {
  // A null panel means Awake has built nothing yet, and ShowCategoryList uses the list and the
  // back button without a check.
  if (!panel) return;
  panel->SetActive(true);
  ShowCategoryList();
}

// The page last shown stays active under the hidden panel; OpenPanel puts the list back in front.
void QAToolsHost::ClosePanel() {
  if (panel) panel->SetActive(false);
}

// Reads the panel's own flag, so hiding the host as a whole does not make an open panel count as
// closed.
bool QAToolsHost::IsPanelOpen() const { return panel && panel->ActiveSelf(); }

// Returns false and changes nothing for a category without a page, such as one with category-level
// buttons only. A closed panel is opened straight on the page, without showing the list first.
bool QAToolsHost::OpenCategory(const std::string& category) {
  const auto found = pages.find(category);
  if (found == pages.end()) return false;
  if (!IsPanelOpen()) panel->SetActive(true);
  list->SetActive(false);
  for (auto& [name, page] : pages) page->SetActive(name == category);
  back->SetActive(true);
  if (auto* t = title.Get()) t->SetText(category);
  // Fills the rows with the entries of this moment; while the page stays open they change only on
  // Refresh or when an entry is tapped.
  if (console && category == DebugConsole::kCategory) ShowConsoleEntries();
  return true;
}

void QAToolsHost::ShowCategoryList() {
  for (auto& [name, page] : pages) page->SetActive(false);
  list->SetActive(true);
  back->SetActive(false);
  if (auto* t = title.Get()) t->SetText("QA Tools");
}

}  // namespace QAToolsPanel
