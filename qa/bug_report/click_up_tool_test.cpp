// The bug-report form as a tester uses it: opened from the QA panel's "ClickUp" button, its
// boards loaded from a task tracker served over HTTPS on 127.0.0.1, a task filed with a
// screenshot, and what goes wrong on the way.
#include "qa/bug_report/click_up_tool.h"

#include <stdlib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/dropdown.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/log_capture.h"
#include "engine/png_writer.h"
#include "engine/rect_transform.h"
#include "engine/screen_capture.h"
#include "engine/settings.h"
#include "engine/test_harness.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "engine/ui_test_driver.h"
#include "platform/http/loopback_server.h"
#include "qa/bug_report/click_up_tool_canvas.h"
#include "qa/bug_report/qa_tools_click_up.h"
#include "qa/debug_component.h"
#include "qa/qa_tools_host.h"
#include "qa/qa_tools_registry.h"

namespace QATools {
namespace {

using namespace std::chrono_literals;
using C = ClickUpToolCanvas;

// Only a hang guard: every outcome is decided by the server and the frames, never by the clock.
constexpr auto kHangGuard = 60s;
// Given to the form through the environment. Filed requests must carry exactly this text in their
// Authorization header, and ExpectTokenNowhere searches logs, labels and files for it.
const std::string kToken = "pk_7654321_QWERTYUIOPASDFGHJKLZXCVBNM012345";
// An instance of a template carries the template's name with "(Clone)" added, so this finds the
// opened form and not the template.
const std::string kFormRoot = std::string(C::kTemplateName) + "(Clone)";

// One request as the server received it. The fields are copies, since the request object does not
// outlive its handler. The target keeps the query string, unlike the path by which answers are
// looked up.
struct Seen {
  std::string method, target, authorization, contentType, body;
};

// The tracker as the tests serve it: two spaces, one with priorities and a folder.
std::map<std::string, std::string> TrackerAnswers() {
  return {
      {"/api/v2/team", R"({"teams":[{"id":"7","name":"Other studio"},{"id":"123","name":"Korvix Games"}]})"},
      {"/api/v2/team/123/space",
       R"({"spaces":[{"id":"s1","name":"Game","statuses":[{"status":"Open"},{"status":"to do"},{"status":"done"}],
           "features":{"priorities":{"enabled":true,"priorities":[{"priority":"urgent"},{"priority":"high"},
           {"priority":"normal"},{"priority":"low"}]}}},
           {"id":"s2","name":"Art","statuses":[{"status":"backlog"}]}]})"},
      {"/api/v2/space/s1/folder", R"({"folders":[{"id":"f1","name":"Sprint","lists":[{"id":"L1","name":"Bugs"},
           {"id":"L2","name":"Polish"}]}]})"},
      {"/api/v2/space/s1/list", R"({"lists":[{"id":"L3","name":"Inbox"}]})"},
      {"/api/v2/space/s2/folder", R"({"folders":[]})"},
      {"/api/v2/space/s2/list", R"({"lists":[{"id":"L4","name":"Sprites","statuses":[{"status":"Open"},{"status":"TODO"}]}]})"},
      {"/api/v2/list/L1/task", R"({"id":"t42","name":"Coins vanish","url":"https://tracker.example/t/t42"})"},
      {"/api/v2/list/L4/task", R"({"id":"t43","name":"Leaf sprite"})"},
      {"/api/v2/task/t42/attachment", R"({"id":"att1","title":"screenshot.png"})"},
  };
}

// Runs the real panel, form and API against a local HTTPS server. The server's threads record each
// request and answer it from answers_ and statuses_, while the test's thread steps frames and
// works the controls by name. A test sets up the answers, opens the form, steps until it is idle,
// then checks the labels and the recorded requests. What both sides touch while requests are
// running, such as seen_ and parts_, is reached under mutex_.
class ClickUpToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A write to a connection the other side has dropped raises SIGPIPE, which would end the whole
    // test process. Closing the form during a request drops connections in just this way.
    std::signal(SIGPIPE, SIG_IGN);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
  }

  ClickUpToolTest() {
    engine::Application::SetDevelopmentBuild(true);
    // Handles every GET and POST, on a thread of the server. A path without an entry gets status
    // 200 and an empty JSON object, so a test lists only the answers it cares about.
    const auto record = [this](const httplib::Request& req, httplib::Response& res) {
      std::string answer;
      int status = 200;
      {
        // The lock ends before the Hold below. A held request that kept the mutex would block the
        // test's thread as soon as it asked which requests had come in.
        const std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.target, req.get_header_value("Authorization"),
                         req.get_header_value("Content-Type"), req.body});
        // Uploaded parts are kept by form field name, so a later upload under the same name
        // replaces the earlier one.
        for (const auto& [name, file] : req.files) parts_[name] = file;
        const auto found = answers_.find(req.path);
        answer = found == answers_.end() ? "{}" : found->second;
        if (const auto s = statuses_.find(req.path); s != statuses_.end()) status = s->second;
      }
      if (holdTeams_ && req.path == "/api/v2/team") server_.Hold();
      res.status = status;
      res.set_content(answer, "application/json");
    };
    server_.Routes().Get(R"(/.*)", record);
    server_.Routes().Post(R"(/.*)", record);
    server_.Start();
    const std::string origin = server_.Origin();
    ::setenv("PLUMVALE_HTTP_CA_FILE", server_.CaFile().c_str(), 1);
    ::setenv("PLUMVALE_TASK_TRACKER_HOST", origin.substr(origin.find("://") + 3).c_str(), 1);
    ::setenv("PLUMVALE_TASK_TRACKER_TOKEN", kToken.c_str(), 1);
    ::setenv("PLUMVALE_TASK_TRACKER_DEFAULT_BOARD", "Game/Sprint/Bugs", 1);
    answers_ = TrackerAnswers();

    auto registry = std::make_shared<QAToolsPanel::QAToolsRegistry>();
    QAToolsClickUp::Register(*registry);
    C::Register([this] {
      auto api = std::make_shared<ClickUpAPI>();
      // Far beyond the hang guard, so only a cancellation can end a held request in a test.
      api->Network().SetTimeouts(10s, 3600s);
      // Held weakly, so the fixture does not keep the API alive and a test can watch the form's
      // last request let go of it.
      madeApi_ = api;
      return api;
    });
    host_ = QAToolsPanel::QAToolsHost::Create(registry);
    harness_.Step();
  }

  // A handler still held would keep the server from shutting down, so it is released first. The
  // capture provider goes too, since those set by the tests can refer to locals of a test body
  // that has already returned. Clearing the variables and the build override keeps this test's
  // settings out of the next one.
  ~ClickUpToolTest() override {
    server_.Release();
    engine::ScreenCapture::SetProvider({});
    for (const char* name : {"PLUMVALE_HTTP_CA_FILE", "PLUMVALE_TASK_TRACKER_HOST", "PLUMVALE_TASK_TRACKER_TOKEN",
                             "PLUMVALE_TASK_TRACKER_TEAM", "PLUMVALE_TASK_TRACKER_DEFAULT_BOARD"})
      ::unsetenv(name);
    engine::Application::SetDevelopmentBuild(std::nullopt);
  }

  // Steps frames until `done`; false when the hang guard runs out first.
  bool StepUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
    // The condition is checked before the first step, so one that already holds costs no frame.
    // The short sleep gives the server's and the client's threads time to run between frames.
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      harness_.Step();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // The search skips inactive objects, so this is null while a screenshot hides the form as well
  // as when none is open. Use form_ to follow a form through a capture.
  ClickUpTool* Form() const { return engine::Object::FindObjectOfType<ClickUpTool>(); }
  // Whether the form opened last has finished what it was doing (held by handle: a screenshot
  // hides it from searches).
  bool Idle() const { return form_ && !form_->IsBusy(); }
  template <typename T>
  T* Named(const char* name) const {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object ? object->GetComponent<T>() : nullptr;
  }
  std::string Read(const char* name) const { return ui_.ReadText(name).value_or("<none>"); }
  bool Visible(const std::string& name) const { return engine::GameObject::Find(name) != nullptr; }
  // Presses the screen at the object's centre instead of calling the control, so the press also
  // has to get past whatever lies on top. A missing object fails the test but only leaves this
  // function; the caller goes on.
  void Tap(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    ASSERT_NE(object, nullptr) << name;
    ui_.TapScreen(engine::RectTransform::Of(object)->ScreenCenter());
  }
  // Opens the form from the panel and waits until it has loaded (or failed to).
  void OpenForm() {
    // Closing the form leaves the panel open, so a second opening within one test must not press
    // the panel's button again.
    if (!host_->IsPanelOpen()) {
      ASSERT_TRUE(ui_.ClickButton(QAToolsPanel::QAToolsHost::kButtonName));
    }
    ASSERT_TRUE(ui_.ClickButton("QACategoryButton_ClickUp"));
    ASSERT_NE(Form(), nullptr);
    form_ = Form();
    ASSERT_TRUE(StepUntil([this] { return Idle(); }));
  }
  // Compares channels, not an exact colour, so the shade may change. A green of (0.2, 0.75, 0.35)
  // passes, while a near-white of (0.95, 0.95, 0.95) fails on its red.
  bool StatusIsGreen() const {
    const auto* label = Named<engine::Text>(C::kStatusLabel);
    return label && label->GetColor().g > 0.6f && label->GetColor().r < 0.5f;
  }

  // Returns a copy taken under the lock, as the server may add a request while the caller is still
  // reading.
  std::vector<Seen> SeenRequests() {
    const std::lock_guard lock(mutex_);
    return seen_;
  }
  // Lists targets in order of arrival. The folder and list requests of a refresh run at the same
  // time and may arrive in any order, so checks on a refresh compare multisets.
  std::vector<std::string> Targets() {
    std::vector<std::string> targets;
    for (const auto& seen : SeenRequests()) targets.push_back(seen.target);
    return targets;
  }
  // The uploaded parts go as well; otherwise an earlier upload could satisfy a later check.
  void ForgetRequests() {
    const std::lock_guard lock(mutex_);
    seen_.clear();
    parts_.clear();
  }

  // The token appears nowhere a tester or a file could show it.
  void ExpectTokenNowhere(const engine::LogCapture& log) {
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(kToken), std::string::npos) << entry.message;
    // A std::function, because the lambda has to call itself to go down through the children.
    std::function<void(const engine::GameObject*)> texts = [&](const engine::GameObject* object) {
      if (const auto* text = object->GetComponent<engine::Text>()) {
        EXPECT_EQ(text->GetText().find(kToken), std::string::npos) << object->Name();
      }
      for (const engine::GameObject* child : object->Children()) texts(child);
    };
    // With no form open the root is null and just the log and the files are checked, so call this
    // while the form still stands.
    if (const engine::GameObject* root = engine::GameObject::Find(kFormRoot)) texts(root);
    for (const auto& folder : {harness_.PersistentDataPath(), harness_.ConfigPath()})
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes.find(kToken), std::string::npos) << entry.path();
      }
  }

  platform::LoopbackServer server_{platform::LoopbackServer::Scheme::Https};
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::map<std::string, httplib::MultipartFormData> parts_;
  std::map<std::string, std::string> answers_;
  std::map<std::string, int> statuses_;
  bool holdTeams_ = false;
  // Refers to the API of the form made last. It is expired before the first form too, so a test
  // waiting for it to expire must first see it alive.
  std::weak_ptr<ClickUpAPI> madeApi_;
  engine::Handle<ClickUpTool> form_;

  // Declared after the server, so it is destroyed before it and the form's objects go while there
  // is still a server to talk to. The driver below points to the harness and has to follow it.
  engine::TestHarness harness_;
  engine::UiTestDriver ui_{&harness_};
  QAToolsPanel::QAToolsHost* host_ = nullptr;
};

// The whole path in one test: loading, choosing a board, filing with a screenshot, then filing
// again from the same form. The second half depends on the choices and ticks left by the first.
TEST_F(ClickUpToolTest, ATesterFilesABugWithAScreenshotFromThePanel) {
  engine::LogCapture log;
  // A tester's object already hidden before the screenshot, which must stay hidden.
  engine::GameObject* hiddenBefore = engine::GameObject::Create("HiddenTesterObject");
  hiddenBefore->AddComponent<DebugComponent>();
  // The step lets the DebugComponent wake before its object is hidden. A screenshot deals with
  // awake ones only, so without it the object would be passed over and its staying hidden would
  // prove nothing.
  harness_.Step();
  hiddenBefore->SetActive(false);

  // Two by two pixels of four bytes each, all different, so swapped channels or rows would change
  // the encoded picture.
  const engine::CapturedFrame frame{2, 2, {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 255}};
  // Filled at the moment of capture with the names that could still be found then. It must stay
  // empty, which shows that hiding comes before the capture.
  std::vector<std::string> shownAtCapture;
  engine::ScreenCapture::SetProvider([&] {
    for (const std::string& name : {std::string(QAToolsPanel::QAToolsHost::kButtonName), kFormRoot,
                                    std::string("HiddenTesterObject")})
      if (Visible(name)) shownAtCapture.push_back(name);
    return frame;
  });

  // Holding the first answer freezes the refresh, so the loading view can be checked without
  // racing the server.
  holdTeams_ = true;
  ASSERT_TRUE(ui_.ClickButton(QAToolsPanel::QAToolsHost::kButtonName));
  EXPECT_FALSE(Visible("QACategory_ClickUp")) << "the category has no page of its own";
  ASSERT_TRUE(ui_.ClickButton("QACategoryButton_ClickUp"));
  ASSERT_TRUE(server_.WaitUntilHeld(1));
  form_ = Form();
  harness_.Step();
  EXPECT_EQ(Read(C::kLoadingLabel), "Refreshing\nClickUp Data");
  EXPECT_FALSE(Visible(C::kControlTab));
  server_.Release();
  ASSERT_TRUE(StepUntil([this] { return Idle(); }));

  // Loaded: every board by path, the default board chosen, its status and priority preselected.
  EXPECT_EQ(Read(C::kStatusLabel), "Initialized!");
  EXPECT_TRUE(StatusIsGreen());
  EXPECT_EQ(Read(C::kLoadingLabel), "<none>");
  auto* boards = Named<engine::Dropdown>(C::kParentList);
  ASSERT_NE(boards, nullptr);
  // The paths are in sorted order. A list inside a folder has three parts, "Game/Sprint/Bugs", and
  // one directly in a space has two, "Game/Inbox".
  EXPECT_EQ(boards->Options(),
            (std::vector<std::string>{"Art/Sprites", "Game/Inbox", "Game/Sprint/Bugs", "Game/Sprint/Polish"}));
  EXPECT_EQ(Read("ClickUpParentListCaption"), "Game/Sprint/Bugs");
  auto* status = Named<engine::Dropdown>(C::kStatusSelector);
  auto* priority = Named<engine::Dropdown>(C::kPrioritySelector);
  ASSERT_TRUE(status && priority);
  EXPECT_EQ(status->Options(), (std::vector<std::string>{"Open", "to do", "done"}));
  EXPECT_EQ(Read("ClickUpStatusSelectorCaption"), "to do");
  EXPECT_EQ(Read("ClickUpPrioritySelectorCaption"), "normal");
  const auto loaded = Targets();
  // One request for the teams, one for the spaces and two for each of the two spaces make six. A
  // multiset ignores their order but still notices a repeated one.
  EXPECT_EQ(std::multiset<std::string>(loaded.begin(), loaded.end()),
            (std::multiset<std::string>{"/api/v2/team", "/api/v2/team/123/space?archived=false",
                                        "/api/v2/space/s1/folder?archived=false", "/api/v2/space/s1/list?archived=false",
                                        "/api/v2/space/s2/folder?archived=false",
                                        "/api/v2/space/s2/list?archived=false"}));
  ForgetRequests();

  // A board without priorities hides that selector; the default board brings it back.
  Tap(C::kParentList);
  ASSERT_TRUE(ui_.ClickButton("Item 0: Art/Sprites"));
  // The Sprites list brings statuses of its own, which win over the space's "backlog". As with "to
  // do" above, the preselected one is not the first option, "Open".
  EXPECT_EQ(Read("ClickUpStatusSelectorCaption"), "TODO");
  EXPECT_FALSE(Visible(C::kPrioritySelector));
  Tap(C::kParentList);
  ASSERT_TRUE(ui_.ClickButton("Item 2: Game/Sprint/Bugs"));
  EXPECT_TRUE(Visible(C::kPrioritySelector));
  Tap(C::kPrioritySelector);
  ASSERT_TRUE(ui_.ClickButton("Item 1: high"));

  Named<engine::InputField>(C::kTaskName)->SetText("Coins vanish");
  Named<engine::InputField>(C::kTaskDescription)->SetText("Tapped the branch twice");
  Tap(std::string(C::kTagPrefix) + "Bug");
  Tap(std::string(C::kTagPrefix) + "UI");
  // Both option toggles start on, so this tap turns the system information off. The two assertions
  // below confirm the starting point before anything is sent.
  Tap(C::kIncludeSystemDescriptionToggle);
  ASSERT_FALSE(Named<engine::Toggle>(C::kIncludeSystemDescriptionToggle)->IsOn());
  ASSERT_TRUE(Named<engine::Toggle>(C::kSendScreenshotToggle)->IsOn());
  ASSERT_TRUE(ui_.ClickButton(C::kCreateTaskButton));
  ASSERT_TRUE(StepUntil([this] { return Idle(); }));
  EXPECT_EQ(Read(C::kStatusLabel), "Created Task ID 't42' at board 'Bugs'");
  EXPECT_TRUE(StatusIsGreen());

  const auto filed = SeenRequests();
  ASSERT_EQ(filed.size(), 2u);
  EXPECT_EQ(filed[0].method, "POST");
  EXPECT_EQ(filed[0].target, "/api/v2/list/L1/task?archived=false");
  // The exact text is compared, so field order counts. With "Bug" ticked the description is set
  // into the steps template, the ticked tags follow the fixed one in lower case, and "high", at
  // index 1, is sent as priority 2. The escapes are UTF-8 bytes; the last one ends at the "o",
  // which is no hex digit.
  EXPECT_EQ(filed[0].body,
            "{\"name\":\"Coins vanish\",\"description\":null,\"markdown_description\":\"### STR:\\n1. PassoA\\n2. "
            "PassoB\\n\\n### O Que Ocorreu:\\nTapped the branch twice\\n\\n### O Que Deveria ter Ocorrido:\\n\\n#### "
            "Taxa de Reprodu\xC3\xA7\xC3\xA3o: X/3\",\"tags\":[\"plumvale-generated\",\"bug\",\"ui\"],"
            "\"status\":\"to do\",\"priority\":2}");
  EXPECT_EQ(filed[1].target, "/api/v2/task/t42/attachment");
  // The boundary is chosen by the client, so only the start of the header is compared.
  EXPECT_EQ(filed[1].contentType.rfind("multipart/form-data; boundary=", 0), 0u) << filed[1].contentType;
  for (const auto& seen : filed) EXPECT_EQ(seen.authorization, kToken) << seen.target;
  {
    const std::lock_guard lock(mutex_);
    ASSERT_EQ(parts_.count("attachment"), 1u);
    EXPECT_EQ(parts_["attachment"].filename, "screenshot.png");
    EXPECT_EQ(parts_["attachment"].content_type, "image/png");
    const auto png = engine::PngWriter::Encode(frame.rgba, frame.width, frame.height);
    EXPECT_EQ(parts_["attachment"].content, std::string(png.begin(), png.end()));
  }
  // The testers' objects were out of the picture and are back as they were.
  EXPECT_TRUE(shownAtCapture.empty()) << shownAtCapture.front();
  EXPECT_TRUE(Visible(QAToolsPanel::QAToolsHost::kButtonName));
  EXPECT_TRUE(Visible(kFormRoot));
  EXPECT_FALSE(hiddenBefore->ActiveSelf());

  // A second task on the board without priorities: priority 1, its own status, no screenshot,
  // the system information under the plain description.
  ForgetRequests();
  Tap(C::kParentList);
  ASSERT_TRUE(ui_.ClickButton("Item 0: Art/Sprites"));
  // The form keeps its ticks after filing, so this tap takes "Bug" off and leaves "UI". In the
  // same way the next two taps turn the system information on and the screenshot off.
  Tap(std::string(C::kTagPrefix) + "Bug");
  Tap(C::kIncludeSystemDescriptionToggle);
  Tap(C::kSendScreenshotToggle);
  Named<engine::InputField>(C::kTaskName)->SetText("Leaf sprite");
  Named<engine::InputField>(C::kTaskDescription)->SetText("Edges are cut");
  ASSERT_TRUE(ui_.ClickButton(C::kCreateTaskButton));
  ASSERT_TRUE(StepUntil([this] { return Idle(); }));
  EXPECT_EQ(Read(C::kStatusLabel), "Created Task ID 't43' at board 'Sprites'");
  const auto second = SeenRequests();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].target, "/api/v2/list/L4/task?archived=false");
  // Parsed here instead of compared as text, because the system information at the end of the
  // description depends on the machine. For that reason only its beginning is checked below.
  const auto body = nlohmann::json::parse(second[0].body);
  EXPECT_EQ(body["tags"], nlohmann::json::parse(R"(["plumvale-generated","ui"])"));
  EXPECT_EQ(body["status"], "TODO");
  EXPECT_EQ(body["priority"], 1);
  const std::string description = body["markdown_description"];
  EXPECT_EQ(description.rfind("### Description:\nEdges are cut\n\n\n---\n### Game / System Attributes:\n"
                              " * [App] Name: Plumvale 2\n",
                              0),
            0u)
      << description;

  ExpectTokenNowhere(log);
  EXPECT_FALSE(log.Contains(engine::LogType::Error, ""));

  ASSERT_TRUE(ui_.ClickButton(C::kCloseButton));
  harness_.Step();
  EXPECT_EQ(Form(), nullptr);
  EXPECT_TRUE(host_->IsPanelOpen());
}

// Each case breaks one thing before the form opens, checks what the failed form shows and asks
// for, then mends it and opens a new form that must load.
TEST_F(ClickUpToolTest, ARefreshThatCannotLoadBoardsSaysWhyAndLeavesOnlyRefreshAndClose) {
  struct Case {
    std::string name;
    std::function<void()> arrange;
    std::string statusLabel;
    std::string logged;  // empty: nothing logged as an error
    std::vector<std::string> requested;
  };
  const std::vector<std::string> teamOnly{"/api/v2/team"};
  const std::vector<Case> cases = {
      {"no token", [] { ::unsetenv("PLUMVALE_TASK_TRACKER_TOKEN"); },
       "An error occurred while refreshing data. Check the log!\nThe setting 'task_tracker_token' is not set",
       "The setting 'task_tracker_token' is not set", {}},
      {"no team of that name", [] { ::setenv("PLUMVALE_TASK_TRACKER_TEAM", "Plum Team", 1); },
       "An error occurred while refreshing data. Check the log!", "no team named 'Plum Team'", teamOnly},
      {"no boards",
       [this] {
         answers_["/api/v2/team/123/space"] = R"({"spaces":[{"id":"s9","name":"Empty"}]})";
       },
       "No boards found", "",
       {"/api/v2/team", "/api/v2/team/123/space?archived=false", "/api/v2/space/s9/folder?archived=false",
        "/api/v2/space/s9/list?archived=false"}},
      {"token refused", [this] { statuses_["/api/v2/team"] = 401; },
       "An error occurred while refreshing data. Check the log!", "(code 401)", teamOnly},
      {"an answer that is not JSON",
       [this] { answers_["/api/v2/team"] = "<html>down for maintenance</html>"; },
       "An error occurred while refreshing data. Check the log!", "parse error", teamOnly},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    answers_ = TrackerAnswers();
    statuses_.clear();
    ForgetRequests();
    ::setenv("PLUMVALE_TASK_TRACKER_TOKEN", kToken.c_str(), 1);
    ::unsetenv("PLUMVALE_TASK_TRACKER_TEAM");
    // Runs after the defaults are restored, so no case inherits another's fault, and before
    // OpenForm, because the API is made from the settings when the form is made.
    test.arrange();
    engine::LogCapture log;
    OpenForm();

    EXPECT_EQ(Read(C::kStatusLabel), test.statusLabel);
    EXPECT_FALSE(StatusIsGreen());
    for (const char* input : {C::kParentList, C::kTaskName, C::kTaskDescription, C::kTagsGroup, C::kStatusSelector,
                              C::kPrioritySelector, C::kSendScreenshotToggle, C::kCreateTaskButton})
      EXPECT_FALSE(Visible(input)) << input;
    EXPECT_TRUE(Visible(C::kRefreshButton));
    EXPECT_TRUE(Visible(C::kCloseButton));
    // Covers both outcomes: no data at all after a failed refresh, and data without a single board
    // when the tracker answered but had none.
    EXPECT_FALSE(Form()->Data() && !Form()->Data()->GetAllBoardPathIds().empty());
    const auto targets = Targets();
    EXPECT_EQ(std::multiset<std::string>(targets.begin(), targets.end()),
              std::multiset<std::string>(test.requested.begin(), test.requested.end()));
    if (test.logged.empty()) {
      EXPECT_FALSE(log.Contains(engine::LogType::Error, ""));
    } else {
      EXPECT_TRUE(log.Contains(engine::LogType::Error, test.logged));
    }
    ExpectTokenNowhere(log);

    // Refresh is still there, and works once the tracker does.
    answers_ = TrackerAnswers();
    statuses_.clear();
    ::setenv("PLUMVALE_TASK_TRACKER_TOKEN", kToken.c_str(), 1);
    ::unsetenv("PLUMVALE_TASK_TRACKER_TEAM");
    // A new form gets a new API, made after the settings were put right.
    ASSERT_TRUE(ui_.ClickButton(C::kCloseButton));
    OpenForm();
    EXPECT_EQ(Read(C::kStatusLabel), "Initialized!");
    ASSERT_TRUE(ui_.ClickButton(C::kCloseButton));
    harness_.Step();
    // The panel is closed as well, so the next case starts from the same state as the first.
    ASSERT_TRUE(ui_.ClickButton("QAToolsClose"));
  }
}

// All cases run on one form, so each also shows that the failure before it left the form usable.
// In the upload and capture cases the task already exists in the tracker when the error is shown.
TEST_F(ClickUpToolTest, ATaskThatCannotBeFiledWholeSaysSoAndTheFormStaysUsable) {
  struct Case {
    std::string name;
    std::string taskName;
    std::function<void()> arrange;
    std::string statusLabel;
    std::string logged;
    std::vector<std::string> requested;
  };
  const std::string error = "An error happened while creating task. Check the log!";
  const std::vector<Case> cases = {
      {"no name", "  ", [] {}, "Type a name for the task first", "", {}},
      {"the upload fails after the task exists", "Crash",
       [this] { statuses_["/api/v2/task/t42/attachment"] = 500; }, error, "(code 500)",
       {"/api/v2/list/L1/task?archived=false", "/api/v2/task/t42/attachment"}},
      {"no screen to capture", "Crash", [] { engine::ScreenCapture::SetProvider({}); }, error,
       "Screen capture is not available", {"/api/v2/list/L1/task?archived=false"}},
      {"the tracker refuses the task", "Crash", [this] { statuses_["/api/v2/list/L1/task"] = 400; },
       error, "(code 400)", {"/api/v2/list/L1/task?archived=false"}},
  };
  engine::LogCapture log;
  OpenForm();
  ASSERT_EQ(Read(C::kStatusLabel), "Initialized!");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    statuses_.clear();
    ForgetRequests();
    // Every case starts with a working capture; arrange runs afterwards and can take it away
    // again.
    engine::ScreenCapture::SetProvider([] { return engine::CapturedFrame{1, 1, {0, 0, 0, 255}}; });
    test.arrange();
    // A log for this case alone, so an error from an earlier case cannot satisfy the check. The
    // outer log spans them all for the token search.
    engine::LogCapture caseLog;
    Named<engine::InputField>(C::kTaskName)->SetText(test.taskName);
    ASSERT_TRUE(ui_.ClickButton(C::kCreateTaskButton));
    ASSERT_TRUE(StepUntil([this] { return Idle(); }));
    EXPECT_EQ(Read(C::kStatusLabel), test.statusLabel);
    EXPECT_FALSE(StatusIsGreen());
    // Order matters here, unlike in a refresh: the attachment's address contains the id from the
    // task's answer, so the task has to come first.
    EXPECT_EQ(Targets(), test.requested);
    if (test.logged.empty()) {
      EXPECT_FALSE(caseLog.Contains(engine::LogType::Error, ""));
    } else {
      EXPECT_TRUE(caseLog.Contains(engine::LogType::Error, test.logged));
    }
    // Still open, the inputs back, ready to send again.
    EXPECT_TRUE(Visible(C::kCreateTaskButton));
    EXPECT_TRUE(Visible(QAToolsPanel::QAToolsHost::kButtonName));
  }
  ExpectTokenNowhere(log);
}

TEST_F(ClickUpToolTest, ClosingTheFormMidRequestCancelsItAndNothingComesBackToIt) {
  engine::LogCapture log;
  holdTeams_ = true;
  ASSERT_TRUE(ui_.ClickButton(QAToolsPanel::QAToolsHost::kButtonName));
  ASSERT_TRUE(ui_.ClickButton("QACategoryButton_ClickUp"));
  ASSERT_TRUE(server_.WaitUntilHeld(1));
  // An empty weak pointer counts as expired, so without this check the wait below could succeed
  // with no API ever made.
  ASSERT_FALSE(madeApi_.expired());
  ASSERT_TRUE(ui_.ClickButton(C::kCloseButton));
  // Nothing waits on the held answer any more: the request's client is gone while it is held.
  ASSERT_TRUE(StepUntil([this] { return madeApi_.expired(); }));
  EXPECT_EQ(Form(), nullptr);
  server_.Release();
  // Gives a late answer thirty frames to show up. A refresh that had gone on would have asked for
  // the spaces, which the list of targets below would reveal.
  harness_.Step(30);
  EXPECT_EQ(Targets(), std::vector<std::string>{"/api/v2/team"});
  EXPECT_FALSE(log.Contains(engine::LogType::Error, ""));
  EXPECT_FALSE(log.Contains(engine::LogType::Exception, ""));
}

// Calls TakeScreenshot directly, with no form open, and follows it to three ends: finished,
// cancelled while waiting, and still waiting when the runtime closes.
TEST_F(ClickUpToolTest, AScreenshotHidesTheTestersObjectsAndGivesEachItsEarlierState) {
  const auto marked = [](const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->AddComponent<DebugComponent>();
    return object;
  };
  engine::GameObject* shown = marked("ShownTesterObject");
  engine::GameObject* hidden = marked("HiddenTesterObject");
  harness_.Step();
  hidden->SetActive(false);
  int captures = 0;
  // Starts as true, so the check fails if the provider is never called.
  bool shownAtCapture = true;
  engine::ScreenCapture::SetProvider([&] {
    ++captures;
    shownAtCapture = Visible("ShownTesterObject") || Visible(QAToolsPanel::QAToolsHost::kButtonName);
    return engine::CapturedFrame{1, 1, {9, 9, 9, 255}};
  });

  auto done = ClickUpTool::TakeScreenshot({});
  const auto png = harness_.Await(done, 10);
  EXPECT_EQ(captures, 1);
  EXPECT_FALSE(shownAtCapture);
  EXPECT_EQ(png, engine::PngWriter::Encode(std::vector<std::uint8_t>{9, 9, 9, 255}, 1, 1));
  EXPECT_TRUE(shown->ActiveSelf());
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_TRUE(Visible(QAToolsPanel::QAToolsHost::kButtonName));

  // Cancelled before the capture (the form closed): every object is given back all the same.
  std::stop_source stop;
  auto cancelled = ClickUpTool::TakeScreenshot(stop.get_token());
  // The objects are hidden as soon as the call returns, before any frame, so there is something to
  // give back when the wait is cancelled.
  EXPECT_FALSE(shown->ActiveSelf());
  stop.request_stop();
  // The stop request takes effect as frames are stepped. The capture count staying at 1 shows that
  // the cancelled call never reached the provider.
  harness_.Step();
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_EQ(captures, 1);
  EXPECT_TRUE(shown->ActiveSelf());
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_TRUE(Visible(QAToolsPanel::QAToolsHost::kButtonName));

  // One still waiting when the game ends gives the objects back as the runtime closes, while
  // they still exist (the sanitizers watch this).
  auto pending = ClickUpTool::TakeScreenshot({});
  EXPECT_FALSE(pending.IsCompleted());
}

}  // namespace
}  // namespace QATools
