/*
 * Fills a form with a ClickUp team's boards and files a task from what the tester enters, with a
 * screenshot if asked. The button handlers run on the form and spawn coroutines that hold a handle
 * to it, the shared API and a stop token, and look the form up again after waiting. One busy flag,
 * set before the spawn and cleared at the end, lets a refresh or a creation run but not both.
 * Closing or destroying the form requests a stop, and a cancelled coroutine leaves without
 * touching the form.
 */
#include "qa/bug_report/click_up_tool.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/awaitables.h"
#include "engine/button.h"
#include "engine/dropdown.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/operation_canceled.h"
#include "engine/screen.h"
#include "engine/screen_capture.h"
#include "engine/spawn.h"
#include "engine/text.h"
#include "engine/text_format.h"
#include "engine/toggle.h"
#include "engine/vector.h"
#include "qa/bug_report/bug_report_text.h"
#include "qa/bug_report/system_information.h"
#include "qa/debug_component.h"

namespace QATools {

namespace {

const engine::Color kGood{0.2f, 0.85f, 0.3f, 1};
const engine::Color kBad{0.95f, 0.25f, 0.2f, 1};

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Switches the whole object the component sits on, not just the component; a handle that leads
// nowhere is skipped.
template <typename T>
void Show(const engine::Handle<T>& component, bool shown) {
  if (T* c = component.Get()) c->gameObject()->SetActive(shown);
}

// Reads the same flag that Show sets; a missing component counts as not shown.
template <typename T>
bool Shown(const engine::Handle<T>& component) {
  const T* c = component.Get();
  return c && c->gameObject()->ActiveSelf();
}

// Also true for empty text, so a name must have at least one character other than these four.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string TextOf(const engine::Handle<engine::InputField>& field) {
  const engine::InputField* f = field.Get();
  return f ? f->GetText() : std::string();
}

// Hides the objects of every awake marker and, when released (the capture taken, or the wait
// cancelled), gives each the active state it had.
class HiddenTesterObjects {
 public:
  // Every state is recorded before the first object is hidden, so hiding one cannot change what is
  // noted for another. An object with several markers is recorded once.
  HiddenTesterObjects() {
    for (const auto& marker : DebugComponent::AwakeMarkers()) {
      engine::GameObject* object = marker->gameObject();
      const bool already = std::any_of(hidden.begin(), hidden.end(),
                                       [object](const Hidden& h) { return h.object.Get() == object; });
      if (already) continue;
      hidden.push_back({object, object->ActiveSelf()});
    }
    for (const Hidden& h : hidden) h.object->SetActive(false);
  }
  ~HiddenTesterObjects() { Restore(); }
  HiddenTesterObjects(const HiddenTesterObjects&) = delete;
  HiddenTesterObjects& operator=(const HiddenTesterObjects&) = delete;

  // An object may have been destroyed during the wait, so each handle is looked up again. Clearing
  // the list makes the destructor's later call do nothing.
  void Restore() {
    for (const Hidden& h : hidden)
      if (engine::GameObject* object = h.object.Get()) object->SetActive(h.wasActive);
    hidden.clear();
  }

 private:
  struct Hidden {
    engine::Handle<engine::GameObject> object;
    bool wasActive = false;
  };
  std::vector<Hidden> hidden;
};

}  // namespace

ClickUpTool::ClickUpTool(std::shared_ptr<ClickUpAPI> api) : api(std::move(api)) {}

// A repeated stop request has no effect, so Close, OnDestroy and the destructor can each make one.
ClickUpTool::~ClickUpTool() { stop.request_stop(); }

// Every widget is optional, and a missing one is simply not wired. The handlers capture this, so
// the form keeps their subscriptions itself.
void ClickUpTool::Awake() {
  if (auto* close = CloseButton.Get()) subscriptions.emplace_back(close->onClick.Add([this] { Close(); }));
  if (auto* refresh = RefreshButton.Get()) subscriptions.emplace_back(refresh->onClick.Add([this] { OnRefreshData(); }));
  if (auto* create = CreateTaskButton.Get())
    subscriptions.emplace_back(create->onClick.Add([this] { OnCreateNewTask(); }));
  if (auto* boards = ParentList.Get())
    subscriptions.emplace_back(boards->onValueChanged.Add([this](int index) { OnSelectedNewParentList(index); }));
  if (auto* loading = LoadingTab.Get()) loadingLabel = loading->GetComponentInChildren<engine::Text>(true);
}

void ClickUpTool::Start() {
  // A form closed before it started is already on its way out, so no refresh begins for it.
  if (gameObject()->IsDestroyPending()) return;
  OnRefreshData();
}

void ClickUpTool::OnDestroy() { stop.request_stop(); }

void ClickUpTool::Close() {
  // At once, not at the end of the frame: nothing sent from now on can come back to the form.
  stop.request_stop();
  engine::Object::Destroy(gameObject());
}

// The two tabs are always switched in opposite directions, so the form's controls are out of reach
// while a request runs.
void ClickUpTool::ToggleLoadingMessage(bool loading, const std::string& message) {
  Show(ControlTab.Get(), !loading);
  Show(LoadingTab.Get(), loading);
  if (auto* label = loadingLabel.Get()) label->SetText(message);
}

// The status and priority selectors appear only when they hold options. OnCreateNewTask relies on
// this: a hidden selector means its value is not sent. The same flag picks the colour of the
// message.
void ClickUpTool::ToggleInputFields(bool active, const std::string& message) {
  Show(ParentList, active);
  Show(TaskName, active);
  Show(TaskDescription, active);
  Show(TagsGroup.Get(), active);
  Show(StatusSelector, active && StatusSelector && !StatusSelector->Options().empty());
  Show(PrioritySelector, active && PrioritySelector && !PrioritySelector->Options().empty());
  Show(SendScreenshotToggle, active);
  Show(IncludeSystemDescriptionToggle, active);
  Show(CreateTaskButton, active);
  SetStatus(message, active);
}

void ClickUpTool::SetStatus(const std::string& message, bool good) {
  if (auto* label = StatusLabel.Get()) {
    // Messages can include outside text such as a board's name; without rich text, any markup in
    // it appears as typed.
    label->SetSupportRichText(false);
    label->SetText(message);
    label->SetColor(good ? kGood : kBad);
  }
}

void ClickUpTool::OnRefreshData() {
  if (busy) return;
  // Set before the spawn, so a second click is turned away whether or not the coroutine has begun
  // to run.
  busy = true;
  engine::Spawn(Refresh(engine::Handle<ClickUpTool>(this), api, stop.get_token()), "ClickUpTool.OnRefreshData");
}

// Ends with either the boards or an error message on the form. A settings problem is added to that
// message for the tester; the reason for a failed request goes to the log only.
engine::Task<void> ClickUpTool::Refresh(engine::Handle<ClickUpTool> self, std::shared_ptr<ClickUpAPI> api,
                                        std::stop_token token) {
  ClickUpTool* form = self.Get();
  if (!form) co_return;
  // The old boards go first, so after a failed refresh SelectedBoard finds nothing rather than
  // stale data.
  form->data.reset();
  form->ToggleLoadingMessage(true, kRefreshingMessage);
  std::optional<Spaces> loaded;
  std::string failure;
  std::string shownReason;
  if (const auto problem = api->Settings().Problem()) {
    // Nothing is sent; the form says which setting is missing (never its value).
    failure = *problem;
    shownReason = "\n" + *problem;
  } else {
    try {
      const std::string team = api->Settings().team;
      loaded = co_await GetData(api, team, token);
    } catch (const engine::OperationCanceled&) {
      // Caught apart from other exceptions so that a cancelled load is neither logged as an error
      // nor shown.
      throw;
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  // The form can be destroyed while the requests are awaited, so the earlier pointer must not be
  // used again.
  form = self.Get();
  if (!form) co_return;
  if (loaded) {
    form->ShowBoards(std::move(*loaded));
  } else {
    engine::Log::Error(failure);
    form->ToggleInputFields(false, kRefreshErrorMessage + shownReason);
  }
  form->ToggleLoadingMessage(false, kLoadingMessage);
  form->busy = false;
}

// Goes from the team's name to its id, then to its spaces, then to the folders and folderless
// lists of each space. Three spaces mean six requests after the first two.
engine::Task<Spaces> ClickUpTool::GetData(std::shared_ptr<ClickUpAPI> api, std::string teamName, std::stop_token token) {
  const Teams teams = co_await api->GetAuthorizedTeams(token);
  // Fails here, naming the team, rather than asking for the spaces of no team.
  const std::string teamId = ClickUpAPI::FindTeam(teams, teamName).id;
  Spaces spaces = co_await api->GetSpaces(teamId, token);
  std::vector<engine::Task<Folders>> folderRequests;
  std::vector<engine::Task<Lists>> listRequests;
  for (const Space& space : spaces.spaces) {
    folderRequests.push_back(api->GetFolders(space.id, token));
    listRequests.push_back(api->GetFolderlessLists(space.id, token));
  }
  const std::vector<Folders> folders = co_await engine::WhenAll(std::move(folderRequests), token);
  const std::vector<Lists> lists = co_await engine::WhenAll(std::move(listRequests), token);
  // Results are matched to spaces by position, which holds because both request lists were built
  // in the order of the spaces.
  for (std::size_t i = 0; i < spaces.spaces.size(); ++i) {
    spaces.spaces[i].Folders = folders[i].folders;
    spaces.spaces[i].RootLists = lists[i].lists;
  }
  // Comes after the folders and lists are attached, so the preparation sees the complete tree.
  spaces.PrepareData();
  co_return spaces;
}

void ClickUpTool::ShowBoards(Spaces spaces) {
  data = std::move(spaces);
  const std::vector<std::string> paths = data->GetAllBoardPathIds();
  engine::Dropdown* boards = ParentList.Get();
  // With nothing to choose, the dropdowns are emptied too, so no option of an earlier refresh
  // stays behind the message.
  if (paths.empty() || !boards) {
    if (boards) boards->ClearOptions();
    if (auto* status = StatusSelector.Get()) status->ClearOptions();
    if (auto* priority = PrioritySelector.Get()) priority->ClearOptions();
    ToggleInputFields(false, kNoBoardsMessage);
    return;
  }
  boards->SetOptions(paths);
  // The configured board must equal a path exactly; otherwise the first one is chosen.
  const auto preferred = std::find(paths.begin(), paths.end(), api->Settings().defaultBoard);
  const int index = preferred == paths.end() ? 0 : static_cast<int>(preferred - paths.begin());
  // Set without notifying, then the handler is called directly, so the selectors are filled
  // exactly once, even if the index is the one already set.
  boards->SetValueWithoutNotify(index);
  OnSelectedNewParentList(index);
  // Must follow the handler, because it shows the selectors according to the options they hold by
  // then.
  ToggleInputFields(true, kInitializedMessage);
}

// The result points into data, so it must not be kept across a refresh, which resets it. Null when
// there is no data or nothing to choose from.
const Board* ClickUpTool::SelectedBoard() const {
  const engine::Dropdown* boards = ParentList.Get();
  if (!data || !boards || boards->Options().empty()) return nullptr;
  return data->GetBoardByPathId(boards->Options()[static_cast<std::size_t>(boards->Value())]);
}

// Without names the selector is emptied, hidden and set back to 0, so no index from the previous
// board remains.
void ClickUpTool::ShowSelector(engine::Dropdown* selector, const std::vector<std::string>& names,
                               std::size_t preselected) {
  if (!selector) return;
  selector->ClearOptions();
  selector->gameObject()->SetActive(!names.empty());
  if (names.empty()) {
    selector->SetValueWithoutNotify(0);
    return;
  }
  selector->SetOptions(names);
  selector->SetValueWithoutNotify(static_cast<int>(preselected));
}

// The index is ignored and the choice read from the dropdown, so the method serves both the event
// and the direct call from ShowBoards. With no board, both lists are empty and both selectors are
// hidden.
void ClickUpTool::OnSelectedNewParentList(int) {
  const Board* board = SelectedBoard();
  const std::vector<std::string> statuses = board ? data->StatusNamesOf(*board) : std::vector<std::string>{};
  const std::vector<std::string> priorities = board ? data->PrioritiesOf(*board) : std::vector<std::string>{};
  ShowSelector(StatusSelector.Get(), statuses, BugReportText::PreselectedStatus(statuses));
  ShowSelector(PrioritySelector.Get(), priorities, BugReportText::PreselectedPriority(priorities));
}

// Looks at the group's direct children, in order, and takes a label only from a child that has
// both a toggle and a text.
std::vector<std::string> ClickUpTool::TickedTagLabels() const {
  std::vector<std::string> labels;
  const engine::GameObject* group = TagsGroup.Get();
  if (!group) return labels;
  for (engine::GameObject* child : group->Children()) {
    const auto* toggle = child->GetComponent<engine::Toggle>();
    const auto* label = child->GetComponentInChildren<engine::Text>(true);
    if (toggle && label && toggle->IsOn()) labels.push_back(label->GetText());
  }
  return labels;
}

void ClickUpTool::OnCreateNewTask() {
  if (busy) return;
  const std::string name = TextOf(TaskName);
  // Checked before busy is set and before the tabs switch, so the tester can correct the name
  // straight away.
  if (IsBlank(name)) {
    SetStatus(kNoNameMessage, false);
    return;
  }
  // Noted before the loading message hides the controls, and used below to decide whether a status
  // and a priority are sent.
  const bool statusShown = Shown(StatusSelector);
  const bool priorityShown = Shown(PrioritySelector);
  busy = true;
  ToggleLoadingMessage(true, kCreatingMessage);
  // Everything the request needs is copied out of the widgets here, so the coroutine does not
  // depend on them once it waits.
  NewTask task;
  try {
    const Board* board = SelectedBoard();
    if (!board) throw std::runtime_error("No board is chosen");
    task.boardId = board->id;
    task.boardName = board->name;
    std::vector<std::string> tags = BugReportText::Tags(TickedTagLabels());
    const bool bugReport = BugReportText::IsBugReport(tags);
    std::optional<std::string> systemInformation;
    if (const auto* toggle = IncludeSystemDescriptionToggle.Get(); toggle && toggle->IsOn())
      systemInformation = GetSystemInformation();
    const std::string description = BugReportText::Description(TextOf(TaskDescription), bugReport, systemInformation);
    std::optional<std::string> status;
    // at() throws for an index outside the options; a negative value becomes a huge one when cast
    // and is caught the same way. The handler below turns this into the error message.
    if (statusShown) status = StatusSelector->Options().at(static_cast<std::size_t>(StatusSelector->Value()));
    std::optional<std::size_t> priorityIndex;
    if (priorityShown) priorityIndex = static_cast<std::size_t>(PrioritySelector->Value());
    task.params = BugReportText::Params(name, description, std::move(tags), std::move(status), priorityIndex);
    const auto* screenshot = SendScreenshotToggle.Get();
    task.screenshot = screenshot && screenshot->IsOn();
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    SetStatus(kCreateErrorMessage, false);
    ToggleLoadingMessage(false, kLoadingMessage);
    // No coroutine was spawned on this path, so the flag has to be cleared here or the form would
    // refuse every later click.
    busy = false;
    return;
  }
  engine::Spawn(Create(engine::Handle<ClickUpTool>(this), api, std::move(task), stop.get_token()),
                "ClickUpTool.OnCreateNewTask");
}

// The task is created first because attaching the screenshot needs the id the tracker returns. A
// failure is only noted in the try block; the form is updated after it, once the handle has been
// looked up again.
engine::Task<void> ClickUpTool::Create(engine::Handle<ClickUpTool> self, std::shared_ptr<ClickUpAPI> api,
                                       NewTask task, std::stop_token token) {
  std::string failure;
  std::string taskId;
  try {
    const ClickUpTask created = co_await api->CreateTask(task.boardId, task.params, token);
    taskId = created.id;
    if (task.screenshot) {
      if (ClickUpTool* form = self.Get()) form->ToggleLoadingMessage(true, kAttachingMessage);
      const std::vector<std::uint8_t> png = co_await TakeScreenshot(token);
      // Built from the iterators, so zero bytes inside the image are kept.
      const std::string bytes(png.begin(), png.end());
      co_await api->AttachFileToTask(taskId, kScreenshotFileName, bytes, token);
    }
  } catch (const engine::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  ClickUpTool* form = self.Get();
  if (!form) co_return;
  if (failure.empty()) {
    form->SetStatus(engine::Format(kCreatedMessage, taskId, task.boardName), true);
  } else {
    engine::Log::Error(failure);
    form->SetStatus(kCreateErrorMessage, false);
  }
  form->ToggleLoadingMessage(false, kLoadingMessage);
  form->busy = false;
}

// The tester objects stay hidden from before the first frame end until after the second, with the
// capture in between. If either wait is cancelled, the exception destroys the local object, which
// shows them again.
engine::Task<std::vector<std::uint8_t>> ClickUpTool::TakeScreenshot(std::stop_token token) {
  HiddenTesterObjects hidden;
  co_await engine::EndOfFrame(token);
  std::vector<std::uint8_t> png = engine::ScreenCapture::CapturePng();
  co_await engine::EndOfFrame(token);
  hidden.Restore();
  co_return png;
}

std::string ClickUpTool::GetSystemInformation() { return SystemInformation::OfThisMachine().Text(); }

std::string ClickUpTool::GetAspectRatio() {
  // A rotated screen gives the same name, since AspectRatio divides the longer side by the
  // shorter.
  return BugReportText::AspectRatio(engine::Screen::Width(), engine::Screen::Height());
}

}  // namespace QATools
