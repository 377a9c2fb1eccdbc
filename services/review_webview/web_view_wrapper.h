#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "platform/webview/web_view_environment.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine
namespace platform {
class WebViewObject;
}

namespace KorvixGames::WebView {

// A web page in an embedded web view below a header bar with a close button. It reports the
// page's progress (OnUrlStarted, OnUrlLoaded, OnUrlError, each with the URL) and, once, its
// closing by the close button (OnWebViewClosed), after which it destroys the web view and its own
// object. No page event reaches a listener after the close or once the wrapper is gone.
// Main thread only.
class WebViewWrapper final : public engine::Component {
 public:
  using UrlEvent = engine::Event<const std::string&>;
  using ClosedEvent = engine::Event<>;

  // The header bar ("WebViewHeader") with its close button ("WebViewCloseButton") over the whole
  // of `parent`, and the wrapper on it; for scenes that show a page.
  static WebViewWrapper* CreatePanel(engine::GameObject* parent, platform::WebViewEnvironment environment);

  // `closeButton` and `webViewHeader` as the scene built them.
  WebViewWrapper(engine::Button* closeButton, engine::RectTransform* webViewHeader,
                 platform::WebViewEnvironment environment);

  // Only https pages load; others raise OnUrlError.
  void LoadUrl(const std::string& url);

  UrlEvent::View& OnUrlError() { return onUrlError; }
  UrlEvent::View& OnUrlStarted() { return onUrlStarted; }
  UrlEvent::View& OnUrlLoaded() { return onUrlLoaded; }
  ClosedEvent::View& OnWebViewClosed() { return onWebViewClosed; }

  // Null before Awake and after the close.
  platform::WebViewObject* WebViewObject() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Close();

  engine::Handle<engine::Button> closeButton;
  engine::Handle<engine::RectTransform> webViewHeader;
  platform::WebViewEnvironment environment;
  engine::Handle<platform::WebViewObject> webViewObject;
  std::string pendingUrl;
  bool closed = false;
  UrlEvent onUrlError;
  UrlEvent onUrlStarted;
  UrlEvent onUrlLoaded;
  ClosedEvent onWebViewClosed;
};

}  // namespace KorvixGames::WebView
