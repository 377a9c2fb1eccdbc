#include "features/survey/web_view_controller.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "features/survey/survey_manager.h"
#include "features/survey/survey_web_view_args.h"
#include "platform/https_url_check.h"
#include "services/review_webview/web_view_wrapper.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Survey {

namespace {
constexpr const char* kTag = "[SurveyWebView] ";
}

WebViewController::WebViewController(KorvixGames::WebView::WebViewWrapper* webViewWrapper, Services services)
    : webViewWrapper(webViewWrapper), services(std::move(services)) {}

WebViewController::~WebViewController() = default;

void WebViewController::Start() {
  sceneName = gameObject()->GetScene()->Name();
  if (!services.sceneLoader) {
    engine::Log::Error(std::string(kTag) + "no ISceneLoader; the page is not opened");
    return;
  }
  const auto args = services.sceneLoader->GetSceneArgumentsAs<SurveyWebViewArgs>(sceneName);
  surveyManager = args ? args->surveyManager : nullptr;
  if (!surveyManager) {
    engine::Log::Error(std::string(kTag) + "opened without its SurveyWebViewArgs; closing");
    CloseScene();
    return;
  }
  const std::string url = surveyManager->SurveyURL();
  // Checked again here: whatever opened the scene, only a safe address reaches the page. The
  // address stays out of the log, as it is remote data.
  if (!platform::HttpsUrlCheck::IsValid(url)) {
    engine::Log::Error(std::string(kTag) + "the survey address is not a plain https address; closing");
    CloseScene();
    return;
  }
  // Opening the page is answering it, even when the player closes it at once.
  surveyManager->SetLastAnsweredSurveyVersion(surveyManager->SurveyVersion());
  if (auto* wrapper = webViewWrapper.Get()) wrapper->LoadUrl(url);
  if (services.openInBrowser) services.openInBrowser(url);
}

void WebViewController::OnEnable() {
  if (auto* wrapper = webViewWrapper.Get()) closed = wrapper->OnWebViewClosed().Add([this] { CloseScene(); });
}

void WebViewController::OnDisable() { closed.Reset(); }

void WebViewController::CloseScene() {
  if (closing || !services.sceneLoader) return;
  closing = true;
  services.sceneLoader->UnloadScene(sceneName);
}

}  // namespace Plumvale2::Survey
