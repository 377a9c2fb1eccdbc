// The bug-report form drawn offscreen and written as PNGs under the build's pictures folder:
// loading (click_up_loading.png), ready with a task typed in (click_up_form.png), a refresh that
// failed (click_up_error.png), and the screenshot it uploads (click_up_screenshot.png), in which
// the testers' objects are missing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/png_test_support.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"
#include "engine/ui_elements.h"
#include "engine/ui_test_driver.h"
#include "platform/http/loopback_server.h"
#include "qa/bug_report/click_up_tool.h"
#include "qa/bug_report/click_up_tool_canvas.h"
#include "qa/bug_report/qa_tools_click_up.h"
#include "qa/qa_tools_host.h"
#include "qa/qa_tools_registry.h"

namespace QATools {
namespace {

using namespace std::chrono_literals;
using C = ClickUpToolCanvas;

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr auto kHangGuard = 60s;  // only a hang guard: the server and the frames decide
// In 8-bit channels this is 51, 140 and 115 (0.2, 0.55 and 0.45 times 255), the values the
// uploaded screenshot is checked against.
const engine::Color kGame{0.2f, 0.55f, 0.45f, 1};

class ClickUpToolPictureTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is constructed, so the offscreen choice is made before window_
  // opens.
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
    // Writing to a socket whose other end has closed raises SIGPIPE, which by default ends the
    // process. Ignored, the write just returns an error.
    std::signal(SIGPIPE, SIG_IGN);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
  }

  // Environment, routes and registry are set up before the host exists, and a test opens the form
  // later still. A test can therefore change holdTeams_ or a variable in its body, as long as it
  // does so before Open().
  ClickUpToolPictureTest() {
    engine::Application::SetDevelopmentBuild(true);
    const auto answer = [this](const httplib::Request& req, httplib::Response& res) {
      // Keeps the first answer back until server_.Release(), so the form stays in its loading
      // state while it is pictured.
      if (req.path == "/api/v2/team" && holdTeams_) server_.Hold();
      std::string body = "{}";
      // The ids link the answers: team 1 leads to /team/1/space, space s to /space/s/list, list L
      // to /list/L/task, and the new task's id to its attachment path. Changing an id means
      // changing the path that uses it. Unlisted paths get "{}".
      if (req.path == "/api/v2/team") body = R"({"teams":[{"id":"1","name":"Korvix Games"}]})";
      if (req.path == "/api/v2/team/1/space")
        body = R"({"spaces":[{"id":"s","name":"Plumvale","statuses":[{"status":"Open"},{"status":"to do"}],
                   "features":{"priorities":{"priorities":[{"priority":"high"},{"priority":"normal"}]}}}]})";
      if (req.path == "/api/v2/space/s/list") body = R"({"lists":[{"id":"L","name":"Bugs"},{"id":"M","name":"Ideas"}]})";
      if (req.path == "/api/v2/list/L/task") body = R"({"id":"86c1x2"})";
      if (req.path == "/api/v2/task/86c1x2/attachment") {
        // The handler runs on a server thread while the test body reads uploaded_ on its own.
        const std::lock_guard lock(mutex_);
        const auto part = req.files.find("attachment");
        if (part != req.files.end()) uploaded_ = part->second.content;
      }
      res.set_content(body, "application/json");
    };
    server_.Routes().Get(R"(/.*)", answer);
    server_.Routes().Post(R"(/.*)", answer);
    server_.Start();
    const std::string origin = server_.Origin();
    ::setenv("PLUMVALE_HTTP_CA_FILE", server_.CaFile().c_str(), 1);
    ::setenv("PLUMVALE_TASK_TRACKER_HOST", origin.substr(origin.find("://") + 3).c_str(), 1);
    ::setenv("PLUMVALE_TASK_TRACKER_TOKEN", "pk_1111111_PICTURETESTTOKEN000000000000000000", 1);

    // Something of the game under the testers' objects, as the screenshot should show it.
    engine::GameObject* game = engine::GameObject::Create("GameBackdrop");
    game->AddComponent<engine::Canvas>();
    engine::ui::Stretched("GameBackdropImage", game)->AddComponent<engine::Image>()->SetColor(kGame);

    auto registry = std::make_shared<QAToolsPanel::QAToolsRegistry>();
    QAToolsClickUp::Register(*registry);
    C::Register();
    host_ = QAToolsPanel::QAToolsHost::Create(registry);
    harness_.Step();
  }

  // A failed ASSERT can leave the test body while the team request is still held, so it is let go
  // here before the members are destroyed.
  ~ClickUpToolPictureTest() override {
    server_.Release();
    // The environment, the screen size and the build flag belong to the process and outlive the
    // fixture, so they are reset for whichever test runs next.
    for (const char* name : {"PLUMVALE_HTTP_CA_FILE", "PLUMVALE_TASK_TRACKER_HOST", "PLUMVALE_TASK_TRACKER_TOKEN"})
      ::unsetenv(name);
    engine::Screen::SetSize(1080, 1920);
    engine::Application::SetDevelopmentBuild(std::nullopt);
  }

  // Steps frames until done() holds, or returns false after kHangGuard. done() is asked before the
  // first step, so a condition that already holds costs no frame.
  bool StepUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      harness_.Step();
      // Gives the server's threads time to work between frames instead of spinning.
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // A failed ASSERT here returns from Open() but not from the calling test. form_ then stays
  // empty, Idle() stays false and the caller's StepUntil ends at its time limit.
  void Open() {
    ASSERT_TRUE(ui_.ClickButton(QAToolsPanel::QAToolsHost::kButtonName));
    ASSERT_TRUE(ui_.ClickButton("QACategoryButton_ClickUp"));
    form_ = engine::Object::FindObjectOfType<ClickUpTool>();
    ASSERT_TRUE(form_);
  }
  bool Idle() const { return form_ && !form_->IsBusy(); }

  static std::filesystem::path PathOf(const std::string& name) {
    const std::filesystem::path folder = PLUM_PICTURE_DIR;
    std::filesystem::create_directories(folder);
    return folder / (name + ".png");
  }
  // Steps one frame so that the latest changes are drawn, saves it, and decodes the file again to
  // prove that it is a readable PNG of the window's size. What comes back is the window's own
  // frame, not the decoded file; callers read its pixels before stepping further.
  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    harness_.Step();
    const auto path = PathOf(name);
    EXPECT_TRUE(window_.SaveLastFrame(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto decoded = engine::test_support::DecodePng(bytes);
    EXPECT_TRUE(decoded && decoded->width == kWidth && decoded->height == kHeight) << path;
    return window_.LastFrame();
  }
  // Picture coordinates (y down) of an object's centre.
  static std::pair<int, int> CentreOf(const std::string& name) {
    // The screen's y runs upwards, so it is flipped: a centre at y 700 is row 100 of the 800. A
    // missing object fails the test and yields {0, 0} rather than a null dereference.
    engine::GameObject* object = engine::GameObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return {0, 0};
    const engine::Vector2 at = engine::RectTransform::Of(object)->ScreenCenter();
    return {static_cast<int>(at.x), kHeight - static_cast<int>(at.y)};
  }

  platform::LoopbackServer server_{platform::LoopbackServer::Scheme::Https};
  bool holdTeams_ = false;
  std::mutex mutex_;
  std::string uploaded_;
  engine::TestHarness harness_;
  // Built from harness_, as ui_ is, so both must be declared after it; they are then also
  // destroyed before it.
  engine::sdl::SdlWindow window_{harness_.GetRuntime(), {.width = kWidth, .height = kHeight, .keepLastFrame = true}};
  engine::UiTestDriver ui_{&harness_};
  QAToolsPanel::QAToolsHost* host_ = nullptr;
  engine::Handle<ClickUpTool> form_;
};

TEST_F(ClickUpToolPictureTest, TheFormLoadsItsBoardsAndFilesATaskWithAScreenshotOfTheGameAlone) {
  holdTeams_ = true;
  Open();
  // Once the request is held the form cannot finish loading, so the picture does not depend on
  // timing.
  ASSERT_TRUE(server_.WaitUntilHeld(1));
  const auto& loading = Picture("click_up_loading");
  // Measured while the label is showing; the point is used again at the end to check that the
  // screenshot has the game there.
  const auto [lx, ly] = CentreOf(C::kLoadingLabel);
  (void)loading;
  server_.Release();
  ASSERT_TRUE(StepUntil([this] { return Idle(); }));

  engine::GameObject::Find(C::kTaskName)->GetComponent<engine::InputField>()->SetText("Coins vanish after a rain");
  engine::GameObject::Find(C::kTaskDescription)
      ->GetComponent<engine::InputField>()
      ->SetText("Tapped the second branch twice while the rain ran.");
  // TapScreen gets the screen centre with y upwards, so CentreOf's flipped coordinates would be
  // wrong here.
  ui_.TapScreen(engine::RectTransform::Of(engine::GameObject::Find(std::string(C::kTagPrefix) + "Bug"))->ScreenCenter());
  const auto& ready = Picture("click_up_form");
  // The green of "Initialized!" and the check mark of the ticked tag.
  const auto [sx, sy] = CentreOf(C::kStatusLabel);
  // Letters are thin and the label's exact centre may fall between them, so a box of 180 by 24
  // pixels is searched for one green pixel.
  bool green = false;
  for (int x = sx - 90; x < sx + 90 && !green; ++x)
    for (int y = sy - 12; y < sy + 12 && !green; ++y) {
      const auto p = ready.At(x, y);
      green = p[1] > 170 && p[0] < 120;
    }
  EXPECT_TRUE(green) << "no green status text";
  const auto [bx, by] = CentreOf(std::string(C::kTagPrefix) + "BugCheck");
  const auto check = ready.At(bx, by);
  EXPECT_GT(check[1], 150);
  EXPECT_LT(check[0], 90);
  // The panel covers the game.
  const auto panel = ready.At(kWidth / 2, kHeight / 2);
  // The game's green is 140, so a value under 80 means that something dark lies over it.
  EXPECT_LT(panel[1], 80);

  ASSERT_TRUE(ui_.ClickButton(C::kCreateTaskButton));
  // Idle() is tested before any step, so this relies on the form being busy by the time
  // ClickButton returns.
  ASSERT_TRUE(StepUntil([this] { return Idle(); }));
  // The id comes from the server's task answer, and 'Bugs' is the name of list L, the one whose
  // task path is served.
  EXPECT_EQ(ui_.ReadText(C::kStatusLabel).value_or(""), "Created Task ID '86c1x2' at board 'Bugs'");

  std::string uploaded;
  {
    const std::lock_guard lock(mutex_);
    uploaded = uploaded_;
  }
  ASSERT_FALSE(uploaded.empty());
  {
    // Written before decoding, so the file is there to look at even if the checks below fail.
    std::ofstream out(PathOf("click_up_screenshot"), std::ios::binary);
    out << uploaded;
  }
  const auto shot = engine::test_support::DecodePng(
      std::vector<std::uint8_t>(uploaded.begin(), uploaded.end()));
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, kWidth);
  ASSERT_EQ(shot->height, kHeight);
  // Where the form and the QA button are drawn, the screenshot shows the game.
  const auto [qx, qy] = CentreOf(QAToolsPanel::QAToolsHost::kButtonName);
  for (const auto& [x, y] : {std::pair{kWidth / 2, kHeight / 2}, std::pair{qx - 15, qy - 15}, std::pair{lx, ly}}) {
    // Four bytes per pixel, row by row: the middle (225, 400) starts at (400 * 450 + 225) * 4 =
    // 720900.
    const std::size_t at = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    EXPECT_NEAR(shot->rgba[at + 0], 51, 3) << x << "," << y;
    EXPECT_NEAR(shot->rgba[at + 1], 140, 3) << x << "," << y;
    EXPECT_NEAR(shot->rgba[at + 2], 115, 3) << x << "," << y;
  }
  // And the testers' objects are back on screen.
  const auto after = Picture("click_up_after");
  // Dark again where the screenshot had the game's 140, so the panel was hidden just for the
  // capture.
  EXPECT_LT(after.At(kWidth / 2, kHeight / 2)[1], 80);
}

// The constructor has set the token, so it is removed before the form opens. The refresh then
// fails before anything is sent, which the request count of 0 confirms.
TEST_F(ClickUpToolPictureTest, ARefreshThatFailedShowsItsReasonInRed) {
  ::unsetenv("PLUMVALE_TASK_TRACKER_TOKEN");
  Open();
  ASSERT_TRUE(StepUntil([this] { return Idle(); }));
  const auto& failed = Picture("click_up_error");
  const auto [sx, sy] = CentreOf(C::kStatusLabel);
  bool red = false;
  for (int x = sx - 150; x < sx + 150 && !red; ++x)
    for (int y = sy - 40; y < sy + 40 && !red; ++y) {
      const auto p = failed.At(x, y);
      // The limit on green keeps white or light text from passing as red.
      red = p[0] > 180 && p[1] < 110;
    }
  EXPECT_TRUE(red) << "no red status text";
  EXPECT_EQ(server_.Requests(), 0);
}

}  // namespace
}  // namespace QATools
