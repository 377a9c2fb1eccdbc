#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"

namespace KorvixGames::WebView {
class WebViewWrapper;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Survey {

class SurveyManager;

// View of "SurveyWebView": when it starts it reads its record by its own scene's name, checks
// the survey's address again (platform::HttpsUrlCheck), stores the version as answered, loads
// the page in the web view and hands it to the system browser. A missing record or an address
// that fails the check is an error line and the scene closes, with nothing answered. The web
// view's close unloads the scene.
class WebViewController final : public engine::Component {
 public:
  struct Services {
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
    // Opens an address in the system browser; empty: the page shows only in the web view.
    std::function<void(const std::string& url)> openInBrowser;
  };

  WebViewController(KorvixGames::WebView::WebViewWrapper* webViewWrapper, Services services);
  ~WebViewController() override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CloseScene();

  engine::Handle<KorvixGames::WebView::WebViewWrapper> webViewWrapper;
  Services services;
  std::shared_ptr<SurveyManager> surveyManager;
  std::string sceneName;
  engine::Subscription closed;
  bool closing = false;
};

}  // namespace Plumvale2::Survey
