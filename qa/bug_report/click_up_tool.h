#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/task.h"
#include "qa/tracker/click_up_api.h"
#include "qa/tracker/task_tracker_records.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace QATools {

// The bug-report form: files a task in the task tracker from inside the game (board, name,
// description, tags, status, priority, optionally the system information and a screenshot).
// Its canvas's builder sets the fields below before it wakes; it wires its controls when it wakes
// and refreshes once it starts.
//
// Its requests run under a stop source of its own: closing the form cancels them, and what
// finishes later reaches the form only through a Handle, so nothing touches a closed form.
class ClickUpTool final : public engine::Component {
 public:
  static constexpr const char* kRefreshingMessage = "Refreshing\nClickUp Data";
  static constexpr const char* kCreatingMessage = "Creating\nTask";
  static constexpr const char* kAttachingMessage = "Attaching\nScreenshot";
  static constexpr const char* kLoadingMessage = "Loading...";
  static constexpr const char* kInitializedMessage = "Initialized!";
  static constexpr const char* kRefreshErrorMessage = "An error occurred while refreshing data. Check the log!";
  static constexpr const char* kCreateErrorMessage = "An error happened while creating task. Check the log!";
  static constexpr const char* kCreatedMessage = "Created Task ID '{0}' at board '{1}'";
  static constexpr const char* kNoBoardsMessage = "No boards found";
  static constexpr const char* kNoNameMessage = "Type a name for the task first";
  static constexpr const char* kScreenshotFileName = "screenshot.png";

  // The API is made with the form (from the settings of this machine, in the game).
  explicit ClickUpTool(std::shared_ptr<ClickUpAPI> api);
  ~ClickUpTool() override;
  ClickUpTool(const ClickUpTool&) = delete;
  ClickUpTool& operator=(const ClickUpTool&) = delete;

  // The canvas's controls.
  engine::Handle<engine::GameObject> ControlTab, LoadingTab;
  engine::Handle<engine::Button> RefreshButton, CreateTaskButton, CloseButton;
  engine::Handle<engine::Dropdown> ParentList, StatusSelector, PrioritySelector;
  engine::Handle<engine::InputField> TaskName, TaskDescription;
  // Its children, in order, are the tag toggles, each with a Text naming its tag.
  engine::Handle<engine::GameObject> TagsGroup;
  engine::Handle<engine::Toggle> SendScreenshotToggle, IncludeSystemDescriptionToggle;
  engine::Handle<engine::Text> StatusLabel;

  void OnRefreshData();
  void OnSelectedNewParentList(int index);
  void OnCreateNewTask();
  // Destroys the form's object; its requests are cancelled at once.
  void Close();

  void ToggleLoadingMessage(bool loading, const std::string& message);
  // Shows or hides the inputs; the status and priority selectors show only with options.
  void ToggleInputFields(bool active, const std::string& message);

  // The team of that name, its spaces, and every space's folders and folderless lists (all of
  // them requested at once), indexed by board path.
  static engine::Task<Spaces> GetData(std::shared_ptr<ClickUpAPI> api, std::string teamName, std::stop_token token);
  // The frame without the testers' objects: every awake DebugComponent's object is hidden for
  // the capture, then each gets back the active state it had before (a hidden one stays hidden),
  // also when the wait is cancelled.
  static engine::Task<std::vector<std::uint8_t>> TakeScreenshot(std::stop_token token);
  static std::string GetSystemInformation();
  static std::string GetAspectRatio();

  // None while loading or after a failed refresh.
  const std::optional<Spaces>& Data() const { return data; }
  bool IsBusy() const { return busy; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct NewTask {
    std::string boardId, boardName;
    TaskParams params;
    bool screenshot = false;
  };
  static engine::Task<void> Refresh(engine::Handle<ClickUpTool> self, std::shared_ptr<ClickUpAPI> api,
                                    std::stop_token token);
  static engine::Task<void> Create(engine::Handle<ClickUpTool> self, std::shared_ptr<ClickUpAPI> api, NewTask task,
                                   std::stop_token token);
  void ShowBoards(Spaces spaces);
  void ShowSelector(engine::Dropdown* selector, const std::vector<std::string>& names, std::size_t preselected);
  const Board* SelectedBoard() const;
  std::vector<std::string> TickedTagLabels() const;
  void SetStatus(const std::string& message, bool good);

  std::shared_ptr<ClickUpAPI> api;
  std::optional<Spaces> data;
  engine::Handle<engine::Text> loadingLabel;
  std::stop_source stop;
  std::vector<engine::Subscription> subscriptions;
  bool busy = false;
};

}  // namespace QATools
