/*
 * Shows the web view panel with a page from a local https server, saves a picture of it and checks
 * the texts and how much of it was drawn. The fixture sets up the process for offscreen drawing
 * and loopback requests. The test then starts the server, makes the client, builds the panel and
 * steps frames until the page has loaded.
 */
#ifdef PLUM_HAS_SDL

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "platform/stand_in/overlay_picture.h"
#include "platform/webview/web_view_object.h"
#include "services/review_webview/web_view_wrapper.h"

namespace KorvixGames::WebView {
namespace {

class WebViewPanelPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::OverlayPicture::UseOffscreenDriver();
    std::signal(SIGPIPE, SIG_IGN);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
  }
  WebViewPanelPictureTest() { engine::Log::SetStderrEnabled(false); }
  ~WebViewPanelPictureTest() override {
    ::unsetenv("PLUMVALE_HTTP_CA_FILE");
    engine::Log::SetStderrEnabled(true);
  }
};

TEST_F(WebViewPanelPictureTest, TheWebViewPanelWithALoadedPage) {
  platform::LoopbackServer server(platform::LoopbackServer::Scheme::Https);
  server.Routes().Get("/survey", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><title>Plumvale player survey</title><body>Five questions</body></html>", "text/html");
  });
  // The server's CA file goes into the environment before the client is made, so it is there
  // whenever the client looks for it.
  server.Start();
  ::setenv("PLUMVALE_HTTP_CA_FILE", server.CaFile().c_str(), 1);
  auto http = std::make_shared<platform::HttpClient>();
  engine::TestHarness harness;
  platform::OverlayPicture picture(harness);

  engine::GameObject* canvas = engine::GameObject::Create("SurveyCanvas");
  canvas->AddComponent<engine::Canvas>();
  WebViewWrapper* wrapper = WebViewWrapper::CreatePanel(canvas, {http, [](const std::string&) {}});
  const std::string url = server.Url("/survey?lang=en");
  wrapper->LoadUrl(url);
  // The page arrives from another thread, so each frame is followed by a short sleep. The bound of
  // 60000 rounds, at least a minute, only stops a hang; a page that never loads shows up in the
  // text checks below.
  for (int i = 0; i < 60000 && wrapper->WebViewObject()->State() != platform::WebViewObject::PageState::Loaded; ++i) {
    harness.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto file = picture.Save("web_view_panel");
  ASSERT_FALSE(file.empty());

  engine::UiTestDriver ui(&harness);
  EXPECT_EQ(ui.ReadText("WebViewPageTitle"), "Plumvale player survey");
  EXPECT_EQ(ui.ReadText("WebViewPageUrl"), url);
  // Label is the object that carries the close button's text.
  EXPECT_EQ(ui.ReadText("Label"), "Close");
  const auto header = engine::RectTransform::Of(engine::GameObject::Find("WebViewHeader"))->ScreenRect();
  const auto page = engine::RectTransform::Of(engine::GameObject::Find("WebViewPage"))->ScreenRect();
  // More than nine tenths of each area must be drawn: a rectangle of 1000 by 100 needs over 90000
  // pixels.
  EXPECT_GT(picture.DrawnPixels(header), static_cast<int>(header.width * header.height * 0.9f));
  EXPECT_GT(picture.DrawnPixels(page), static_cast<int>(page.width * page.height * 0.9f));
  // Ends the client's work while the harness and the server still exist.
  http->Shutdown();
}

}  // namespace
}  // namespace KorvixGames::WebView

#endif
