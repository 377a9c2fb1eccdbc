/*
 * Runs the wrapper with a real web view, an HTTP client and a local https server, and records its
 * events as lines of text in the order they arrive. OpenPanel builds the panel and subscribes the
 * recorder; StepUntil then advances frames while the client's worker answers. The tests cover the
 * layout under different scales, closing, pages still loading when the wrapper goes, and addresses
 * that are refused. The /held route keeps a page unfinished until the test releases it, which
 * fixes the order of events without relying on timing.
 */
#include "services/review_webview/web_view_wrapper.h"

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

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "platform/webview/web_view_object.h"

namespace KorvixGames::WebView {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WebViewWrapperTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A client that hangs up early must not end the process through a write to a closed
    // connection.
    std::signal(SIGPIPE, SIG_IGN);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
  }

  WebViewWrapperTest() {
    engine::Log::SetStderrEnabled(false);
    server.Routes().Get("/survey", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<title>Tell us what you think</title>", "text/html");
    });
    server.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      // Blocks the request until Release, so a test can act while the page is still loading.
      server.Hold();
      res.set_content("<title>Late</title>", "text/html");
    });
    server.Start();
    ::setenv("PLUMVALE_HTTP_CA_FILE", server.CaFile().c_str(), 1);
    http = std::make_shared<platform::HttpClient>();
  }
  ~WebViewWrapperTest() override {
    // Released before the shutdown: the client joins its worker, which could still be waiting for
    // a held answer.
    server.Release();
    http->Shutdown();
    ::unsetenv("PLUMVALE_HTTP_CA_FILE");
    engine::Log::SetStderrEnabled(true);
  }

  // The survey's web-view scene as a builder would make it, with every event recorded.
  WebViewWrapper* OpenPanel(engine::Scene* scene = nullptr) {
    // With a scene given, the canvas belongs to that scene and goes when it is unloaded.
    engine::GameObject* canvas = scene ? scene->CreateObject("SurveyCanvas") : engine::GameObject::Create("SurveyCanvas");
    canvas->AddComponent<engine::Canvas>();
    // The second part of the environment receives addresses to be opened outside the panel; here
    // they are only noted.
    WebViewWrapper* wrapper = WebViewWrapper::CreatePanel(canvas, {http, [this](const std::string& url) { opened.push_back(url); }});
    Record(*wrapper);
    return wrapper;
  }
  void Record(WebViewWrapper& wrapper) {
    subscriptions.emplace_back(wrapper.OnUrlStarted().Add([this](const std::string& url) { events.push_back("started " + url); }));
    subscriptions.emplace_back(wrapper.OnUrlLoaded().Add([this](const std::string& url) { events.push_back("loaded " + url); }));
    subscriptions.emplace_back(wrapper.OnUrlError().Add([this](const std::string& url) { events.push_back("error " + url); }));
    subscriptions.emplace_back(wrapper.OnWebViewClosed().Add([this] {
      // Notes whether the page object can still be found at the moment of the event, which is how
      // the tests see that the report comes before the destruction.
      events.push_back(engine::GameObject::Find("WebViewPage") ? "closed, page still up" : "closed, page gone");
    }));
  }

  // Frames until `done`, the HTTP worker answering meanwhile; a bound only against a hang.
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 60000 && !done(); ++i) {
      harness.Step();
      // Asks again after the frame, so no sleep follows the one that met the condition. With 60000
      // rounds the bound is at least a minute of waiting.
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  platform::LoopbackServer server{platform::LoopbackServer::Scheme::Https};
  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
  std::shared_ptr<platform::HttpClient> http;
  std::vector<std::string> events;
  std::vector<std::string> opened;
  // Declared last, so the subscriptions go before the vectors their callbacks write to.
  std::vector<engine::Subscription> subscriptions;
};

TEST_F(WebViewWrapperTest, ThePageLoadsBelowTheHeaderAndReportsItsProgress) {
  // Half a pixel per canvas unit, so the header's height is not its height in pixels.
  engine::Screen::SetSize(540, 960);
  WebViewWrapper* wrapper = OpenPanel();
  const std::string url = server.Url("/survey");
  wrapper->LoadUrl(url);
  // Two events are expected, started and loaded; a third would fail the exact match below.
  StepUntil([&] { return events.size() >= 2; });
  EXPECT_THAT(events, ElementsAre("started " + url, "loaded " + url));
  EXPECT_EQ(ui.ReadText("WebViewPageTitle"), "Tell us what you think");
  EXPECT_EQ(ui.ReadText("WebViewPageUrl"), url);
  ASSERT_TRUE(ui.ClickButton("OpenInBrowserButton"));
  EXPECT_THAT(opened, ElementsAre(url));

  const auto header = engine::RectTransform::Of(engine::GameObject::Find("WebViewHeader"))->ScreenRect();
  const auto page = engine::RectTransform::Of(engine::GameObject::Find("WebViewPage"))->ScreenRect();
  // Screen y grows upwards here: the page's upper edge meets the header's lower one. On a screen
  // 960 high with a header of 80, the page runs from 0 to 880.
  EXPECT_NEAR(page.YMax(), header.y, 1) << "the page starts where the header ends";
  EXPECT_NEAR(page.y, 0, 1);
  // 160 canvas units at half a pixel each.
  EXPECT_NEAR(header.height, 80, 1);
  // The screen size is static state, so it is set for the tests that follow.
  engine::Screen::SetSize(1080, 1920);
}

TEST_F(WebViewWrapperTest, TheTopMarginIsTheHeaderHeightTimesTheVerticalScale) {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  // A reference resolution equal to the screen makes the canvas scale 1, so only the scale set on
  // the wrapper's own object counts.
  canvas->AddComponent<engine::Canvas>()->SetReferenceResolution(
      {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())});
  engine::GameObject* root = engine::GameObject::Create("Wrapper", canvas);
  root->GetTransform().SetLocalScale({1, 0.5f, 1});
  engine::GameObject* header = engine::GameObject::Create("Header", root);
  engine::RectTransform::Of(header)->SetSizeDelta({1080, 120});
  auto* close = engine::GameObject::Create("Close", header)->AddComponent<engine::Button>();
  auto* wrapper = root->AddComponent<WebViewWrapper>(close, engine::RectTransform::Of(header), platform::WebViewEnvironment{http, {}});
  // The margin is set in Start, which needs a frame to run.
  harness.Step();
  ASSERT_TRUE(wrapper->WebViewObject());
  // A header of 120 units times the vertical scale of 0.5.
  EXPECT_EQ(wrapper->WebViewObject()->TopMargin(), 60);
}

TEST_F(WebViewWrapperTest, ClosingReportsOnceBeforeThePageGoesAndTheSceneUnloads) {
  engine::SceneManager::Register("SurveyWebView", [this](engine::Scene& scene) {
    // Built inside the scene being loaded, so unloading that scene takes the panel with it.
    WebViewWrapper* wrapper = OpenPanel(&scene);
    // As the survey's controller: the closing unloads its own scene.
    subscriptions.emplace_back(
        wrapper->OnWebViewClosed().Add([] { engine::SceneManager::UnloadScene("SurveyWebView"); }));
    wrapper->LoadUrl(server.Url("/survey"));
  });
  engine::SceneManager::LoadScene("SurveyWebView", engine::LoadMode::Additive);
  StepUntil([&] { return events.size() >= 2; });
  auto* close = engine::GameObject::Find("WebViewCloseButton")->GetComponent<engine::Button>();
  // Two presses land in one frame.
  close->onClick.Invoke();
  // Finds the closed flag set and returns, so the list below has a single closing line.
  close->onClick.Invoke();
  harness.Step();
  // The recorder was subscribed before the unloading listener, and the page was still up when it
  // ran.
  EXPECT_THAT(events, ElementsAre("started " + server.Url("/survey"), "loaded " + server.Url("/survey"),
                                  "closed, page still up"));
  EXPECT_FALSE(engine::GameObject::Find("WebViewPage"));
  EXPECT_FALSE(engine::GameObject::Find("WebViewPanel"));
}

// A page still loading when the wrapper goes: whatever the web view had is delivered (the client
// joins its worker), and nothing of it reaches a listener.
TEST_F(WebViewWrapperTest, NoPageEventAfterTheClose) {
  OpenPanel()->LoadUrl(server.Url("/held"));
  harness.Step();
  // Makes sure the request has reached the server, so the close falls in the middle of a load.
  ASSERT_TRUE(server.WaitUntilHeld(1));
  ASSERT_TRUE(ui.ClickButton("WebViewCloseButton"));
  server.Release();
  http->Shutdown();
  // Some frames for a late callback to be delivered; none may add a line.
  harness.Step(5);
  EXPECT_THAT(events, ElementsAre("started " + server.Url("/held"), "closed, page still up"));
}

TEST_F(WebViewWrapperTest, NoPageEventOnceTheWrapperIsGoneWithItsScene) {
  OpenPanel()->LoadUrl(server.Url("/held"));
  harness.Step();
  ASSERT_TRUE(server.WaitUntilHeld(1));
  // Destroys the canvas above the panel, so the wrapper goes through OnDestroy without Close.
  engine::Object::Destroy(engine::GameObject::Find("SurveyCanvas"));
  harness.Step();
  server.Release();
  http->Shutdown();
  harness.Step(5);
  // No closing line either, because only the close button reports a close.
  EXPECT_THAT(events, ElementsAre("started " + server.Url("/held")));
}

TEST_F(WebViewWrapperTest, OnlyHttpsPagesLoad) {
  WebViewWrapper* wrapper = OpenPanel();
  wrapper->LoadUrl("http://127.0.0.1/survey");
  StepUntil([&] { return events.size() >= 2; });
  // Even a refused address is reported as started first, and the error follows.
  EXPECT_THAT(events, ElementsAre("started http://127.0.0.1/survey", "error http://127.0.0.1/survey"));
  EXPECT_EQ(ui.ReadText("WebViewPageStatus"), "Only https pages are shown.");
  // The refusal comes without any request to the test server.
  EXPECT_EQ(server.Requests(), 0);
}

}  // namespace
}  // namespace KorvixGames::WebView
