/*
 * Drives a WebViewObject frame by frame against an https server on the loopback address, checking
 * the callbacks, the shown texts and the page's rectangle. The fixture's callbacks append
 * "started", "loaded" or "error" plus the address to one list, so a test compares both which
 * callbacks ran and in what order. Frames advance only when a test steps the harness, while the
 * HTTP worker answers in real time; a test therefore steps a fixed number of frames or steps until
 * the view leaves its loading state.
 */
#include "platform/webview/web_view_object.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "platform/service_fault.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The server is declared first and so is destroyed last, after the harness and the fixture's own
// pointer to the client.
class WebViewObjectTest : public ::testing::Test {
 protected:
  // Once for the suite is enough: the signal handling and the environment belong to the whole
  // process.
  static void SetUpTestSuite() {
    // Writing to a connection the other end has closed raises SIGPIPE, which ends the process by
    // default; when ignored, the write just returns an error.
    std::signal(SIGPIPE, SIG_IGN);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
  }

  WebViewObjectTest() {
    engine::Log::SetStderrEnabled(false);
    auto& routes = server.Routes();
    routes.Get("/survey", [](const httplib::Request&, httplib::Response& res) {
      // The upper-case tag, the line break, the entity and the trailing space all have to be dealt
      // with to get "Plum survey & more".
      res.set_content("<html><head><TITLE>\n  Plum survey &amp; more </title></head><body>Hi</body></html>", "text/html");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // Keeps its request waiting until Release, so a test can hold a load in flight while it does
    // something else.
    routes.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      server.Hold();
      res.set_content("<title>Late</title>", "text/html");
    });
    // Started once the routes are in place. The CA file goes into the environment before the
    // client is made, so the client finds it whenever it reads the variable.
    server.Start();
    ::setenv("PLUMVALE_HTTP_CA_FILE", server.CaFile().c_str(), 1);
    http = std::make_shared<HttpClient>();

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    holder = engine::GameObject::Create("Holder", canvas);
    auto* rect = engine::RectTransform::Of(holder);
    // Anchors at the parent's corners with no extra size stretch the holder over the whole canvas.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    // The opener only records the address, so a click on the browser button starts no browser.
    view = holder->AddComponent<WebViewObject>(WebViewEnvironment{http, [this](const std::string& url) { opened.push_back(url); }});
    view->Init([this](const std::string& url) { events.push_back("error " + url); },
               [this](const std::string& url) { events.push_back("started " + url); },
               [this](const std::string& url) { events.push_back("loaded " + url); });
    view->SetVisibility(true);
  }
  // Release comes before Shutdown because Shutdown joins the worker, which could still be waiting
  // on a held answer. The fault setting is static and would otherwise carry over into the next
  // test.
  ~WebViewObjectTest() override {
    server.Release();
    http->Shutdown();
    ::unsetenv("PLUMVALE_HTTP_CA_FILE");
    ServiceFault::ResetForTests();
    engine::Log::SetStderrEnabled(true);
  }

  // Frames until `done`, the HTTP worker answering meanwhile; a bound only against a hang.
  void StepUntil(const std::function<bool()>& done) {
    // Running out of frames, after at least a minute of sleeps, is not a failure here; the
    // caller's expectations report it.
    for (int i = 0; i < 60000 && !done(); ++i) {
      harness.Step();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Needs LoadURL to have set Loading before it returns; otherwise this would stop at once on the
  // state of the previous page.
  void StepUntilSettled() {
    StepUntil([this] { return view->State() != WebViewObject::PageState::Loading; });
  }

  LoopbackServer server{LoopbackServer::Scheme::Https};
  engine::TestHarness harness;
  std::shared_ptr<HttpClient> http;
  engine::GameObject* holder = nullptr;
  WebViewObject* view = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> opened;
  engine::UiTestDriver ui{&harness};
};

TEST_F(WebViewObjectTest, APageLoadsOverHttpsAndShowsItsTitleAndAddress) {
  const std::string url = server.Url("/survey?user=42");
  view->LoadURL(url);
  EXPECT_THAT(events, IsEmpty()) << "nothing is reported inside LoadURL";
  harness.Step();
  EXPECT_THAT(events, ElementsAre("started " + url));
  StepUntilSettled();
  EXPECT_THAT(events, ElementsAre("started " + url, "loaded " + url));
  EXPECT_EQ(view->Title(), "Plum survey & more");
  EXPECT_EQ(ui.ReadText("WebViewPageTitle"), "Plum survey & more");
  EXPECT_EQ(ui.ReadText("WebViewPageUrl"), url);
  // The click must hand over the full address, query included, not just the host.
  ASSERT_TRUE(ui.ClickButton("OpenInBrowserButton"));
  EXPECT_THAT(opened, ElementsAre(url));
}

TEST_F(WebViewObjectTest, PagesThatCannotLoadReportAnError) {
  struct Case {
    std::string name;
    std::string url;
    std::string fault;
    std::vector<std::string> kinds;
    bool neverSent = false;
  };
  // Cuts off the scheme, leaving host, port and path, so the cases can put user information before
  // it or a backslash after it.
  const std::string hostAndPath = server.Url("/survey").substr(std::string("https://").size());
  const std::vector<Case> cases{
      {"plain http is refused", "http://127.0.0.1:1/survey", "", {"started", "error"}, true},
      {"user information is refused", "https://user@" + hostAndPath, "", {"started", "error"}, true},
      {"a backslash is refused", "https://" + hostAndPath + "\\x", "", {"started", "error"}, true},
      {"an error status", server.Url("/missing"), "", {"started", "error"}},
      {"nobody listening", "https://127.0.0.1:1/survey", "", {"started", "error"}},
      {"the load_error fault", server.Url("/survey"), "load_error", {"started", "error"}},
      {"the silent fault", server.Url("/survey"), "silent", {"started"}},
  };
  // One view serves every case in turn, so the events are cleared and the request count is
  // compared with its value just before the load.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceFault::SetForTests("webview", c.fault);
    events.clear();
    const int before = server.Requests();
    view->LoadURL(c.url);
    // A silent load stays in Loading, so StepUntilSettled would use up its whole bound; ten frames
    // show that nothing follows "started".
    if (c.fault == "silent") {
      harness.Step(10);
    } else {
      StepUntilSettled();
    }
    std::vector<std::string> kinds;
    for (const auto& event : events) kinds.push_back(event.substr(0, event.find(' ')));
    EXPECT_EQ(kinds, c.kinds);
    if (c.neverSent) {
      EXPECT_EQ(server.Requests(), before) << "never sent";
    }
  }
}

TEST_F(WebViewObjectTest, ANewerLoadOrTheViewGoingDropsWhatAnOlderLoadWouldReport) {
  view->LoadURL(server.Url("/held"));
  harness.Step();  // started: the request goes out
  // Makes sure the first request has reached the server, so the second load replaces one truly in
  // flight.
  ASSERT_TRUE(server.WaitUntilHeld(1));
  view->LoadURL(server.Url("/survey"));
  StepUntilSettled();
  server.Release();
  // The held answer is let go only now; these frames give it time to show up in the events if it
  // were not dropped.
  harness.Step(30);
  EXPECT_THAT(events, ElementsAre("started " + server.Url("/held"), "started " + server.Url("/survey"),
                                  "loaded " + server.Url("/survey")));
}

TEST_F(WebViewObjectTest, NoCallbackAfterTheViewIsGone) {
  view->LoadURL(server.Url("/held"));
  harness.Step();  // started: the request goes out
  ASSERT_TRUE(server.WaitUntilHeld(1));
  // The step that follows carries out the destruction, so the answer released after it finds no
  // view.
  engine::Object::Destroy(holder);
  harness.Step();
  server.Release();
  http->Shutdown();  // joins the worker: whatever it had is delivered
  harness.Step(5);
  EXPECT_THAT(events, ElementsAre("started " + server.Url("/held")));
}

TEST_F(WebViewObjectTest, ThePageCoversTheScreenBelowTheTopMargin) {
  view->SetMargins(0, 60, 0, 0);
  harness.Step();
  const auto page = engine::RectTransform::Of(engine::GameObject::Find("WebViewPage"))->ScreenRect();
  // Screen y grows upwards: a top margin of 60 lowers the upper edge to the height less 60, while
  // the lower edge stays at 0.
  EXPECT_NEAR(page.YMax(), static_cast<float>(engine::Screen::Height() - 60), 0.5f);
  EXPECT_NEAR(page.y, 0, 0.5f);
  EXPECT_NEAR(page.width, static_cast<float>(engine::Screen::Width()), 0.5f);
}

// PageTitle is static, so no view or server is needed. An unclosed title counts as none, and
// attributes in the opening tag are skipped.
TEST(WebViewPageTitleTest, TheFirstTitleElementDecoded) {
  EXPECT_EQ(WebViewObject::PageTitle("<title>A &lt;b&gt; &quot;c&quot;</title><title>second</title>"), "A <b> \"c\"");
  EXPECT_EQ(WebViewObject::PageTitle("<p>no title</p>"), "");
  EXPECT_EQ(WebViewObject::PageTitle("<title>never closed"), "");
  EXPECT_EQ(WebViewObject::PageTitle("<title lang=\"en\">  two\n words </title>"), "two words");
}

}  // namespace
}  // namespace platform
