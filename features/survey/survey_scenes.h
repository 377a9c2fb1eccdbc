#pragma once

#include <memory>

#include "platform/webview/web_view_environment.h"

namespace engine {
class Scene;
}
namespace Plumvale2 {
class IBackKeyService;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Survey {

// The survey's two scenes as builders: "SurveyPopup" (the invitation) and "SurveyWebView" (the
// page, below a header with its close button). Object names are stable for tests and QA
// (docs/architecture.md lists them).
class SurveyScenes {
 public:
  static constexpr const char* kPopupScene = "SurveyPopup";
  static constexpr const char* kWebViewScene = "SurveyWebView";
  // Over the game's canvases, below the application popups (100).
  static constexpr int kPopupSortingOrder = 60;
  static constexpr int kWebViewSortingOrder = 80;
  static constexpr float kTransitionSeconds = 0.2f;

  // What the scenes use; start-up owns them.
  struct Services {
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
    std::shared_ptr<IBackKeyService> backKeyService;
    // The page's HTTPS client and the system browser; the browser also gets the page at once.
    platform::WebViewEnvironment webView;
  };

  SurveyScenes() = delete;

  // Registers both builders with the current runtime's scene manager.
  static void Register(Services services);
  static void BuildPopup(engine::Scene& scene, const Services& services);
  static void BuildWebView(engine::Scene& scene, const Services& services);
};

}  // namespace Plumvale2::Survey
