/*
 * Presents a web page as a title, its address, a status line and a button, fetching the HTML but
 * taking just the title from it. Awake builds these elements, and Show refreshes them from url,
 * title and state. LoadURL resets that state and spawns Load, which waits a frame, reports the
 * start and then, unless stopped or told to stay silent, ends in Finish or Fail. Those record the
 * outcome and run the caller's callback last. A new LoadURL or OnDestroy stops the running load
 * through its stop source.
 */
#include "platform/webview/web_view_object.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/application.h"
#include "engine/awaitables.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/spawn.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "platform/call_log.h"
#include "platform/http/http_client.h"
#include "platform/http/http_request.h"
#include "platform/http/http_response.h"
#include "platform/http/url_for_log.h"
#include "platform/https_url_check.h"
#include "platform/service_fault.h"
#include "platform/stand_in/overlay_ui.h"

namespace platform {

namespace {

constexpr const char* kService = "webview";

// One record of calls for the run, whichever web view makes them.
std::shared_ptr<CallLog> SharedCalls() {
  // Held weakly, so the log lives as long as some web view holds it; the next view after that
  // makes a new one.
  static std::weak_ptr<CallLog> shared;
  auto calls = shared.lock();
  // A changed data path also calls for a new log, or records would go on to the old folder.
  if (!calls || calls->Folder() != engine::Application::PersistentDataPath() / "platform" / kService) {
    calls = std::make_shared<CallLog>(kService);
    shared = calls;
  }
  return calls;
}

// Works byte by byte and keeps the length, which PageTitle relies on when it uses positions found
// in the result on the original text.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

WebViewObject::WebViewObject(WebViewEnvironment environment)
    : environment(std::move(environment)), calls(SharedCalls()) {}

WebViewObject::~WebViewObject() = default;

void WebViewObject::Awake() {
  engine::GameObject* root = OverlayUi::Stretched("WebViewPage", gameObject());
  OverlayUi::Fill(root, engine::Color::White());
  page = root;
  titleText = OverlayUi::Label(OverlayUi::TopBand("WebViewPageTitle", root, 110, 40), "", 54);
  urlText = OverlayUi::Label(OverlayUi::TopBand("WebViewPageUrl", root, 180, 40), "", 32,
                             engine::Color::FromBytes(40, 90, 170));
  // TopBand uses its inset for the top as well as the sides, so the lower bands are moved down
  // afterwards. From the page's top, the title takes 40 to 150, the address 150 to 330, the status
  // 340 to 460 and the button 500 to 630.
  engine::RectTransform::Of(urlText.Get()->gameObject())->SetAnchoredPosition({0, -150});
  statusText = OverlayUi::Label(OverlayUi::TopBand("WebViewPageStatus", root, 120, 40), "", 38,
                                engine::Color::FromBytes(90, 90, 100));
  engine::RectTransform::Of(statusText.Get()->gameObject())->SetAnchoredPosition({0, -340});
  engine::Button* open =
      OverlayUi::LabelledButton("OpenInBrowserButton", root, {0, 0}, {480, 130}, "Open in browser");
  auto* openRect = engine::RectTransform::Of(open->gameObject());
  // LabelledButton places its object from the parent's centre; these anchors and the pivot make
  // the position count from the middle of the top edge instead.
  openRect->SetAnchors({0.5f, 1}, {0.5f, 1});
  openRect->SetPivot({0.5f, 1});
  openRect->SetAnchoredPosition({0, -500});
  open->onClick.Add(this, &WebViewObject::OpenInBrowser);
  browserButton = open;
  // SetVisibility stores its value even when there is no page yet, and it is applied here.
  root->SetActive(visible);
  Show("");
}

void WebViewObject::OnDestroy() {
  if (load.stop_possible()) load.request_stop();
  // The button may already be gone when this runs, hence the check on the handle.
  if (auto* b = browserButton.Get()) b->onClick.Remove(this, &WebViewObject::OpenInBrowser);
}

void WebViewObject::Init(Callback error, Callback started, Callback loaded, bool transparentPage,
                         std::string agent) {
  onError = std::move(error);
  onStarted = std::move(started);
  onLoaded = std::move(loaded);
  transparent = transparentPage;
  // LoadURL passes a copy of the agent to the load, so a change here takes effect from the next
  // LoadURL.
  userAgent = std::move(agent);
  if (auto* root = page.Get())
    if (auto* image = root->GetComponent<engine::Image>())
      image->SetColor(transparent ? engine::Color::Clear() : engine::Color::White());
  calls->Record("Init", {{"transparent", transparent}, {"user_agent", userAgent}});
}

void WebViewObject::SetMargins(int l, int t, int r, int b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
  calls->Record("SetMargins", {{"left", l}, {"top", t}, {"right", r}, {"bottom", b}});
  Place();
}

void WebViewObject::SetVisibility(bool show) {
  visible = show;
  if (auto* root = page.Get()) root->SetActive(show);
  Place();
}

// Repeated every frame, so the page follows a change of the screen size or of the parent's
// rectangle or scale.
void WebViewObject::LateUpdate() { Place(); }

// The page covers the screen less the margins, whatever the parent's rectangle is.
void WebViewObject::Place() {
  auto* rect = engine::RectTransform::Of(gameObject());
  const engine::Transform* parent = gameObject()->GetTransform().Parent();
  auto* parentRect = gameObject()->Parent() ? gameObject()->Parent()->GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr || parent == nullptr || parentRect == nullptr) return;
  // Margins are in screen pixels, while position and size are in the parent's units, hence the
  // subtraction of the parent's corner and the division by its scale. On a 1080 x 1920 screen with
  // a parent at (0, 0), scale 0.5, side margins of 100 and top and bottom margins of 200, the page
  // is 880 x 1520 pixels: position (200, 400), size (1760, 3040).
  const engine::Rect area = parentRect->ScreenRect();
  const engine::Vector3 scale = parent->LossyScale();
  // A parent scaled to zero would mean a division by zero; the page keeps its last place until the
  // scale returns.
  if (scale.x == 0 || scale.y == 0) return;
  const float width = static_cast<float>(engine::Screen::Width() - left - right);
  const float height = static_cast<float>(engine::Screen::Height() - top - bottom);
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({(static_cast<float>(left) - area.x) / scale.x, (static_cast<float>(bottom) - area.y) / scale.y});
  // Margins larger than the screen give a size of zero, not a negative one.
  rect->SetSizeDelta({std::max(width, 0.0f) / scale.x, std::max(height, 0.0f) / scale.y});
}

void WebViewObject::LoadURL(const std::string& address) {
  if (load.stop_possible()) load.request_stop();
  // A stop request cannot be taken back, so each load needs a source of its own.
  load = std::stop_source();
  url = address;
  title.clear();
  state = PageState::Loading;
  Show("Loading...");
  const std::string fault = ServiceFault::Get(kService);
  calls->Record("LoadURL", {{"url", UrlForLog(address)}, {"fault", fault}});
  // The load can outlive this view, so it gets a handle and its own copies, not references to
  // members. The fault is read once above, so the recorded value is the one that the load acts on.
  engine::Spawn(Load(engine::Handle<WebViewObject>(this), address, fault, environment.http, userAgent, load.get_token()),
                "web view load");
}

engine::Task<void> WebViewObject::Load(engine::Handle<WebViewObject> self, std::string url, std::string fault,
                                       std::shared_ptr<HttpClient> http, std::string userAgent,
                                       std::stop_token token) {
  // A web view reports a page's start from its own loop, never inside LoadURL.
  co_await engine::NextFrame(token);
  if (WebViewObject* view = self.Get()) {
    view->Started();
  } else {
    co_return;
  }
  // The started callback has just run and may have called LoadURL again or destroyed the view, so
  // both are checked anew.
  if (token.stop_requested() || self.Get() == nullptr) co_return;
  // Checked after Started, so a refused address still reports a start followed by an error, in the
  // same order as a failed fetch.
  if (!HttpsUrlCheck::IsValid(url)) {
    self.Get()->Fail("Only https pages are shown.");
    co_return;
  }
  // Neither the loaded nor the error callback follows, and the page stays at "Loading...".
  if (fault == "silent") co_return;
  if (fault == "load_error") {
    self.Get()->Fail("The page could not be loaded (load_error).");
    co_return;
  }
  if (!http) {
    self.Get()->Fail("The page could not be loaded (no connection).");
    co_return;
  }
  HttpRequest request;
  request.url = url;
  if (!userAgent.empty()) request.headers.emplace_back("User-Agent", userAgent);
  const HttpResponse response = co_await http->SendAsync(std::move(request), token);
  // An answer to a load that has since been replaced is dropped, or it would overwrite the state
  // of the newer page.
  if (token.stop_requested()) co_return;
  if (WebViewObject* view = self.Get()) view->Finish(response);
}

void WebViewObject::Started() {
  calls->Record("PageStarted", {{"url", UrlForLog(url)}});
  if (onStarted) onStarted(url);
}

void WebViewObject::Finish(const HttpResponse& response) {
  if (!response.Answered()) {
    Fail("The page could not be loaded (" + std::string(HttpErrorName(response.error)) + ").");
    return;
  }
  // A status below 400 counts as loaded; 404, for example, fails with "(HTTP 404)" in the status
  // line.
  if (response.status >= 400) {
    Fail("The page could not be loaded (HTTP " + std::to_string(response.status) + ").");
    return;
  }
  // Title and state have to be set before Show, which reads both.
  title = PageTitle(response.body);
  state = PageState::Loaded;
  Show("");
  calls->Record("PageLoaded", {{"url", UrlForLog(url)}, {"status", response.status}});
  if (onLoaded) onLoaded(url);
}

void WebViewObject::Fail(const std::string& why) {
  state = PageState::Failed;
  Show(why);
  calls->Record("PageError", {{"url", UrlForLog(url)}, {"why", why}});
  engine::Log::Warning("platform: web view: " + UrlForLog(url) + ": " + why);
  // Last, so that a callback that calls LoadURL again does not have its new state overwritten by
  // this method.
  if (onError) onError(url);
}

void WebViewObject::Show(const std::string& status) {
  // LoadURL clears the title, so the heading shows the address in its log form while loading,
  // after a failure and for a page without a title.
  if (auto* t = titleText.Get()) t->SetText(title.empty() ? UrlForLog(url) : title);
  if (auto* t = urlText.Get()) t->SetText(url);
  if (auto* t = statusText.Get()) t->SetText(status);
  // The button stays available during loading and after a failure, so a page that fails here can
  // still be tried in the browser.
  if (auto* b = browserButton.Get())
    b->gameObject()->SetActive(static_cast<bool>(environment.openUrl) && HttpsUrlCheck::IsValid(url) && state != PageState::Empty);
}

void WebViewObject::OpenInBrowser() {
  if (!environment.openUrl || !HttpsUrlCheck::IsValid(url)) return;
  calls->Record("OpenInBrowser", {{"url", UrlForLog(url)}});
  environment.openUrl(url);
}

std::string WebViewObject::PageTitle(const std::string& html) {
  // The search runs on the lowercase copy and the cut on the original, so "<TITLE>" is found and
  // the title keeps its case. For example, "<TITLE lang=en> A &amp;  B </title>" gives "A & B".
  const std::string lower = Lower(html);
  const auto open = lower.find("<title");
  if (open == std::string::npos) return "";
  const auto start = lower.find('>', open);
  if (start == std::string::npos) return "";
  const auto end = lower.find("</title", start);
  if (end == std::string::npos) return "";
  std::string raw = html.substr(start + 1, end - start - 1);
  // "&amp;" comes last, so that "&amp;lt;" ends as the text "&lt;" and is not decoded a second
  // time to "<".
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, text] : kEntities) {
    const std::string from = entity;
    // The search goes on behind the replacement, so a '&' just produced does not start another
    // match: "&amp;amp;" becomes "&amp;".
    for (auto at = raw.find(from); at != std::string::npos; at = raw.find(from, at + 1)) raw.replace(at, from.size(), text);
  }
  std::string title;
  bool space = false;
  for (unsigned char c : raw) {
    if (std::isspace(c)) {
      // A run of white space is only noted here and written as one space before the next visible
      // character, so none is left at the start or the end.
      space = !title.empty();
      continue;
    }
    if (space) title += ' ';
    space = false;
    title += static_cast<char>(c);
  }
  constexpr std::size_t kLongest = 200;
  if (title.size() > kLongest) title.resize(kLongest);
  return title;
}

}  // namespace platform
