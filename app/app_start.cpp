/*
 * Registers the scenes, starts the consent service and opens the consent scene, from which the
 * game's own start-up follows. The start-up scene's builder captures the options and platforms
 * given here and uses them only when that scene is built, which may be much later than Start.
 * Registration comes first because scenes are loaded by name, and the consent scene is told the
 * name of the one to open after it.
 */
#include "app/app_start.h"

#include <utility>

#include "app/demo_scene.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "features/breaking_news/breaking_news_scene.h"
#include "foundation/logger_config.h"
#include "platform/consent/consent_platform.h"
#include "platform/url_opener.h"
#include "services/consent/cmp.h"
#include "services/consent/cmp_initial_scene.h"
#include "services/consent/popup_privacy_police_gdpr_scene.h"
#include "shop/shop_service.h"
#include "startup/app_init/startup_scene.h"
#include "startup/application_popups.h"
#include "startup/game_scene/game_scene_builder.h"

namespace app {

const char* const AppStart::kFirstScene = KorvixGames::CMP::CMPInitialScene::kSceneName;

void AppStart::RegisterScenes(Plumvale2::AppInitializer::Options startup,
                              std::optional<Plumvale2::AppInitializer::Platforms> platforms) {
  DemoScene::Register();
  Plumvale2::Popups::ApplicationPopups::Register();
  // One opener for the run: its call log starts afresh when one is made.
  auto urlOpener = std::make_shared<platform::UrlOpener>();
  KorvixGames::PopupPrivacyPoliceGDPRScene::Register(urlOpener);
  Plumvale2::IAP::ShopService::RegisterLoadingScene();
  Plumvale2::GameSceneBuilder::Register();
  BreakingNews::BreakingNewsScene::Register();
  Plumvale2::StartupScene::Register([startup, platforms = std::move(platforms), urlOpener](engine::GameObject& object) {
    // The start-up object's logger configuration is game data: "LoggerConfig", or a silent logger.
    auto loggerConfig = KorvixGames::LoggerConfig::Load("LoggerConfig").value_or(KorvixGames::LoggerConfig{});
    // Copied and not moved out of the capture, so the scene can be built again with the same
    // platforms; without any, the local ones are made at each build.
    auto given = platforms ? *platforms : Plumvale2::AppInitializer::Platforms::Local();
    // An opener supplied with the platforms wins; otherwise start-up shares the one handed to the
    // privacy popup above.
    if (!given.urlOpener) given.urlOpener = urlOpener;
    object.AddComponent<Plumvale2::AppInitializer>(std::move(loggerConfig), std::move(given),
                                                   Plumvale2::AppInitializer::ConsentGate::FromCMP(), startup);
  });
  KorvixGames::CMP::CMPInitialScene::RegisterScene(Plumvale2::StartupScene::kSceneName);
}

void AppStart::Start(std::shared_ptr<platform::IConsentPlatform> consentPlatform, Options options) {
  // Must precede LoadScene below, which finds the first scene by its registered name.
  RegisterScenes(options.startup, std::move(options.platforms));
  // The update is asked for before the first scene loads, and its answer awaited once it is asked for.
  if (options.useLegacyGDPRFlow)
    KorvixGames::CMP::CMP::InitializeCMPService(std::move(consentPlatform), *options.useLegacyGDPRFlow);
  else
    KorvixGames::CMP::CMP::InitializeCMPService(std::move(consentPlatform));
  engine::SceneManager::LoadScene(kFirstScene, engine::LoadMode::Single);
  KorvixGames::CMP::CMP::WaitInitialResponse();
}

}  // namespace app
