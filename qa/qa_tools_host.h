#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "qa/debug_console.h"
#include "qa/qa_tools_infos.h"
#include "qa/qa_tools_registry.h"

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace QAToolsPanel {

// The panel host of a development build: a canvas above every popup, kept across scene loads,
// with the floating QA button (draggable; three corner presses hide it) that opens the panel.
// The panel lists the registry's categories in registration order and, per category, one row per
// declaration:
// - a button row per button declaration, named by its label, coloured as declared;
// - category-level buttons on the category list, named "QACategoryButton_<category>";
// - an input row "QAInput_<name>": one field per parameter ("QAInput_<name>_Arg<i>") and a run
//   button "QAInput_<name>_Run";
// - a live label "QALabel_<command>_<n>" refreshed by its routine;
// - a credits stepper "QACredits_<credit id>" (buttons "..._-1" to "..._+1000", text "..._Value");
// - a keyboard-shortcut row "QAShortcut_<key>" showing the key and its description; the key runs
//   the command whether the panel is open or not (not while a field of the panel is being typed in).
// Category buttons are "QACategory_<category>" (none for a category of category-level buttons
// only); "QAToolsBack" returns to the list and
// "QAToolsClose" closes the panel.
class QAToolsHost final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "QAToolsHost";
  static constexpr const char* kButtonName = "QAToolsButton";
  static constexpr const char* kPanelName = "QAToolsPanel";
  static constexpr int kSortingOrder = 2000;

  // The host object, kept across loads, in a development build; null (nothing made) otherwise.
  // With a console, the page of kConsoleCategory lists its latest entries ("QAConsoleEntry_<n>",
  // newest first), each selectable; "QAConsoleRefresh" reads the console again.
  static QAToolsHost* Create(std::shared_ptr<const QAToolsRegistry> registry,
                             std::shared_ptr<DebugConsole> console = nullptr);

  QAToolsHost(std::shared_ptr<const QAToolsRegistry> registry, std::shared_ptr<DebugConsole> console);

  void OpenPanel();
  void ClosePanel();
  bool IsPanelOpen() const;
  // Shows the category's page; false when there is no such category.
  bool OpenCategory(const std::string& category);
  void ShowCategoryList();
  const std::vector<std::string>& Categories() const { return categories; }


 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Shortcut {
    std::shared_ptr<const Widgets::KeyboardShortcut::QAToolsKeyboardShortcutInfo> info;
  };
  void BuildPage(const std::string& category, engine::GameObject* page);
  bool AnyFieldFocused() const;
  void BuildConsoleEntries(engine::GameObject* page, float top);
  void ShowConsoleEntries();

  std::shared_ptr<const QAToolsRegistry> registry;
  std::vector<std::string> categories;
  engine::Handle<engine::Text> title;
  engine::GameObject* panel = nullptr;
  engine::GameObject* list = nullptr;
  engine::GameObject* back = nullptr;
  std::map<std::string, engine::GameObject*> pages;
  std::vector<Shortcut> shortcuts;
  std::vector<engine::Handle<engine::InputField>> fields;
  std::vector<std::function<void()>> routines;  // started at each enabling, once the rows exist
  std::shared_ptr<DebugConsole> console;
  std::vector<engine::Handle<engine::Text>> consoleRows;
  std::vector<std::uint64_t> consoleRowIds;
};

}  // namespace QAToolsPanel
