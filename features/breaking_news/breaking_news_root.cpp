/*
 * Follows one cut-scene from the scene's opening to its destruction. Awake fetches the scene's
 * arguments; Start resets the statistics, hooks up the skip button, camera and finger events, and
 * reports the start. A skip reports the end at once and asks the loader to unload the scene, while
 * OnDestroy reports it when there was no skip, so the end is reported once either way.
 */
#include "features/breaking_news/breaking_news_root.h"

#include <utility>

#include "ads/i_ads_service.h"
#include "engine/finger.h"
#include "engine/fingers.h"
#include "engine/log.h"
#include "engine/object.h"
#include "features/breaking_news/breaking_news_arguments.h"
#include "features/breaking_news/breaking_news_camera.h"
#include "features/breaking_news/breaking_news_service.h"
#include "features/breaking_news/breaking_news_skip_button.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "startup/i_scene_loader.h"

namespace BreakingNews {

using ServiceLocator::GameServices;

namespace {
// A missing optional service is said once per run, not at every news.
bool adsMissingLogged = false;
}  // namespace

void BreakingNewsRoot::Awake() {
  // The record is stored before the scene opens; read it before anything can end the scene.
  sceneLoader = GameServices::GetService<Plumvale2::SceneManagement::ISceneLoader>();
  if (sceneLoader)
    arguments = sceneLoader->GetSceneArgumentsAs<BreakingNewsArguments>(BreakingNewsService::BREAKING_NEWS_SCENE);
}

void BreakingNewsRoot::Start() {
  statistics = {};
  if (arguments && arguments->TimelineConfig) statistics.BreakingNewsName = arguments->TimelineConfig->Name;
  // The button holds a handle instead of a bare this, so a press after the root is gone does
  // nothing.
  if (auto* button = SkipButton.Get())
    button->OnSkip = [self = engine::Handle<BreakingNewsRoot>(this)] {
      if (auto* root = self.Get()) root->OnSkip();
    };
  if (auto* camera = engine::Object::FindObjectOfType<BreakingNewsCamera>()) camera->SetRenderEnable(true);
  fingerDown = engine::Fingers::OnFingerDown.Add(this, &BreakingNewsRoot::CountTouch);
  breakingNewsAnalytics = BreakingNewsAnalytics(GameServices::GetService<KorvixGames::IAnalytics>());
  breakingNewsAnalytics.SendStart(statistics.BreakingNewsName);
}

void BreakingNewsRoot::CountTouch(const engine::Finger&) { ++statistics.touchCounter; }

void BreakingNewsRoot::OnSkip() {
  // A second press before the unload is done stops here. The flag is set ahead of ReportEnd so the
  // end event carries it, and OnDestroy reads it to leave out its own report and the interstitial
  // pause.
  if (statistics.skip) return;
  statistics.skip = true;
  ReportEnd();
  if (sceneLoader) sceneLoader->UnloadScene(BreakingNewsService::BREAKING_NEWS_SCENE);
}

void BreakingNewsRoot::ReportEnd() { breakingNewsAnalytics.SendEnd(statistics); }

void BreakingNewsRoot::OnDestroy() {
  fingerDown = {};
  if (auto* camera = engine::Object::FindObjectOfType<BreakingNewsCamera>()) camera->SetRenderEnable(false);
  if (!statistics.skip) {
    ReportEnd();
    if (auto ads = GameServices::GetService<Plumvale2::Ads::IAdsService>())
      ads->PauseInterstitialForSeconds(ads->RemoteConfig().SecondsWithoutInterstitialsAfterBreakingNews);
    else if (!std::exchange(adsMissingLogged, true))
      engine::Log::Warning("[BREAKING-NEWS] IAdsService is not registered; interstitials are not paused");
  }
  if (arguments && arguments->OnEnded) {
    // Taken out of the shared record and cleared before the call, so nothing the callback sets off
    // can run it again.
    auto ended = std::move(arguments->OnEnded);
    arguments->OnEnded = nullptr;
    ended();
  }
}

}  // namespace BreakingNews
