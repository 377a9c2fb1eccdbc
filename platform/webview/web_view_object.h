#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/task.h"
#include "platform/webview/web_view_environment.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace platform {

class CallLog;
struct HttpResponse;

// The embedded web view stand-in: a page over the screen less its margins (in pixels), showing the
// page's title ("WebViewPageTitle"), its address ("WebViewPageUrl"), how loading went
// ("WebViewPageStatus") and "OpenInBrowserButton". LoadURL fetches the address over https: the
// started callback comes on the next frame, then loaded, or error for a refused address, a
// transport failure or an HTTP error status. A newer load, or the component going, drops what an
// older one would still report. Faults ("webview_fault"): "load_error" (every load fails),
// "silent" (loads start and never end). Calls are recorded under platform/webview/. Main thread.
class WebViewObject final : public engine::Component {
 public:
  using Callback = std::function<void(const std::string& url)>;
  enum class PageState { Empty, Loading, Loaded, Failed };

  explicit WebViewObject(WebViewEnvironment environment);
  ~WebViewObject() override;

  // The page callbacks (an empty one is not called), the background, and the user agent (empty:
  // the client's own).
  void Init(Callback onError, Callback onStarted, Callback onLoaded, bool transparent = false,
            std::string userAgent = "");
  void SetMargins(int left, int top, int right, int bottom);
  void SetVisibility(bool visible);
  void LoadURL(const std::string& url);

  const std::string& Url() const { return url; }
  const std::string& Title() const { return title; }
  PageState State() const { return state; }
  int TopMargin() const { return top; }

  // The text of the first <title> element of an HTML page, entities decoded, spaces collapsed.
  static std::string PageTitle(const std::string& html);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> Load(engine::Handle<WebViewObject> self, std::string url, std::string fault,
                                 std::shared_ptr<HttpClient> http, std::string userAgent, std::stop_token token);
  void Started();
  void Finish(const HttpResponse& response);
  void Fail(const std::string& why);
  void Show(const std::string& status);
  void Place();
  void OpenInBrowser();

  WebViewEnvironment environment;
  // Shared by the web views of the run.
  std::shared_ptr<CallLog> calls;
  Callback onError, onStarted, onLoaded;
  bool transparent = false;
  std::string userAgent;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool visible = false;
  std::string url;
  std::string title;
  PageState state = PageState::Empty;
  std::stop_source load{std::nostopstate};

  engine::Handle<engine::GameObject> page;
  engine::Handle<engine::Text> titleText;
  engine::Handle<engine::Text> urlText;
  engine::Handle<engine::Text> statusText;
  engine::Handle<engine::Button> browserButton;
};

}  // namespace platform
