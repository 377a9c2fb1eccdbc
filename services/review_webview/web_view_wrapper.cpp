/*
 * Builds a header bar with a close button and runs a web view beneath it. Awake hooks up the
 * button, creates the web view on a child object and loads an address that came too early; Start
 * then measures the header and shows the view below it. Page callbacks reach the wrapper through a
 * handle and are passed on to its events. Close and OnDestroy both clear those events, and the
 * closed flag makes a close final.
 */
#include "services/review_webview/web_view_wrapper.h"

#include <cmath>
#include <utility>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "platform/webview/web_view_object.h"

namespace KorvixGames::WebView {

namespace {

// In canvas units, not pixels; Start does the conversion.
constexpr float kHeaderHeight = 160;

// A page callback that reaches the wrapper's event only while the wrapper lives and is open.
platform::WebViewObject::Callback Relay(engine::Handle<WebViewWrapper> wrapper,
                                        WebViewWrapper::UrlEvent& (*pick)(WebViewWrapper&)) {
  // The event is looked up at the time of the call, so the callback holds no reference into a
  // wrapper that may be gone. After a close the lookup still works but finds an event without
  // listeners.
  return [wrapper, pick](const std::string& url) {
    if (WebViewWrapper* target = wrapper.Get()) pick(*target).Invoke(url);
  };
}

}  // namespace

WebViewWrapper* WebViewWrapper::CreatePanel(engine::GameObject* parent, platform::WebViewEnvironment environment) {
  engine::GameObject* panel = engine::GameObject::Create("WebViewPanel", parent);
  auto* panelRect = engine::RectTransform::Of(panel);
  panelRect->SetAnchors({0, 0}, {1, 1});
  panelRect->SetSizeDelta({0, 0});
  // A new rectangle keeps where its Transform was (the parent's pivot) unless placed.
  panelRect->SetAnchoredPosition({0, 0});
  engine::GameObject* header = engine::GameObject::Create("WebViewHeader", panel);
  auto* headerRect = engine::RectTransform::Of(header);
  // Anchored to the full width of the top edge: the size delta adds nothing in x and gives the
  // whole height in y. With the pivot at the top, position 0 puts the bar flush with the panel's
  // upper edge.
  headerRect->SetAnchors({0, 1}, {1, 1});
  headerRect->SetPivot({0.5f, 1});
  headerRect->SetSizeDelta({0, kHeaderHeight});
  headerRect->SetAnchoredPosition({0, 0});
  header->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(52, 120, 70));
  engine::GameObject* close = engine::GameObject::Create("WebViewCloseButton", header);
  auto* closeRect = engine::RectTransform::Of(close);
  closeRect->SetAnchors({1, 0.5f}, {1, 0.5f});
  closeRect->SetPivot({1, 0.5f});
  closeRect->SetSizeDelta({200, 120});
  // Measured from the right edge, which leaves a gap of 20 units. The height of 120 in a bar of
  // 160 leaves the same 20 above and below.
  closeRect->SetAnchoredPosition({-20, 0});
  close->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(235, 240, 235));
  auto* button = close->AddComponent<engine::Button>();
  engine::GameObject* label = engine::GameObject::Create("Label", close);
  auto* labelRect = engine::RectTransform::Of(label);
  labelRect->SetAnchors({0, 0}, {1, 1});
  labelRect->SetSizeDelta({0, 0});
  labelRect->SetAnchoredPosition({0, 0});
  auto* text = label->AddComponent<engine::Text>();
  text->SetText("Close");
  text->SetFontSize(46);
  text->SetAlignment(engine::Alignment::MiddleCenter);
  text->SetColor(engine::Color::FromBytes(30, 60, 35));
  // The label covers the whole button, so it is kept out of hit testing and presses land on the
  // button's own image.
  text->SetRaycastTarget(false);
  // Added last because the wrapper's constructor takes the button and the header.
  return panel->AddComponent<WebViewWrapper>(button, headerRect, std::move(environment));
}

WebViewWrapper::WebViewWrapper(engine::Button* closeButton, engine::RectTransform* webViewHeader,
                               platform::WebViewEnvironment environment)
    : closeButton(closeButton), webViewHeader(webViewHeader), environment(std::move(environment)) {}

void WebViewWrapper::Awake() {
  if (auto* b = closeButton.Get()) b->onClick.Add(this, &WebViewWrapper::Close);
  engine::GameObject* holder = engine::GameObject::Create("WebViewObject", gameObject());
  auto* view = holder->AddComponent<platform::WebViewObject>(environment);
  const engine::Handle<WebViewWrapper> self(this);
  // The callbacks are set before any address is loaded, so the first page's start is reported too.
  view->Init(Relay(self, [](WebViewWrapper& w) -> UrlEvent& { return w.onUrlError; }),
             Relay(self, [](WebViewWrapper& w) -> UrlEvent& { return w.onUrlStarted; }),
             Relay(self, [](WebViewWrapper& w) -> UrlEvent& { return w.onUrlLoaded; }));
  webViewObject = view;
  // The exchange empties pendingUrl as it hands the address over, so it is loaded once.
  if (!pendingUrl.empty()) view->LoadURL(std::exchange(pendingUrl, std::string()));
}

void WebViewWrapper::Start() {
  platform::WebViewObject* view = webViewObject.Get();
  if (view == nullptr) return;
  // The canvas scales its tree when it is brought up to date, which may not have happened yet.
  engine::Canvas::ForceUpdateCanvases();
  // Stays 0 when the header is gone, and the page then takes the full height.
  float height = 0;
  if (auto* header = webViewHeader.Get()) height = header->LocalRect().height;
  const float scale = gameObject()->GetTransform().LossyScale().y;
  // A header of 120 units at a vertical scale of 0.5 gives a margin of 60 pixels; a product of
  // 53.3 is cut to 53.
  view->SetMargins(0, static_cast<int>(std::trunc(height * scale)), 0, 0);
  // Shown only once the margin is set, so the page does not appear over the header.
  view->SetVisibility(true);
}

void WebViewWrapper::LoadUrl(const std::string& url) {
  if (closed) return;
  if (platform::WebViewObject* view = webViewObject.Get()) {
    view->LoadURL(url);
  } else {
    // Asked before Awake made the web view: it loads as soon as there is one.
    pendingUrl = url;
  }
}

// Checks the flag first, because after a close the web view still exists until its destruction
// takes effect.
platform::WebViewObject* WebViewWrapper::WebViewObject() const { return closed ? nullptr : webViewObject.Get(); }

void WebViewWrapper::Close() {
  // A second press in the same frame finds the objects still there: it must not report again.
  if (closed) return;
  // Set before listeners run, so a listener that calls LoadUrl or presses close again changes
  // nothing.
  closed = true;
  onUrlError.Clear();
  onUrlStarted.Clear();
  onUrlLoaded.Clear();
  // Reported before anything is destroyed, so listeners can still find the page; the page events
  // are already silent by then.
  onWebViewClosed.Invoke();
  if (auto* view = webViewObject.Get()) engine::Object::Destroy(view->gameObject());
  engine::Object::Destroy(gameObject());
}

// Going away with the scene is not a close, so onWebViewClosed is not raised here.
void WebViewWrapper::OnDestroy() {
  if (auto* b = closeButton.Get()) b->onClick.Remove(this, &WebViewWrapper::Close);
  onUrlError.Clear();
  onUrlStarted.Clear();
  onUrlLoaded.Clear();
}

}  // namespace KorvixGames::WebView
