#include "app/app_start.h"

#include <utility>

#include "app/demo_scene.h"
#include "engine/scene_manager.h"
#include "platform/consent/consent_platform.h"
#include "services/consent/cmp.h"
#include "services/consent/cmp_initial_scene.h"

namespace app {

const char* const AppStart::kFirstScene = KorvixGames::CMP::CMPInitialScene::kSceneName;

void AppStart::Start(std::shared_ptr<platform::IConsentPlatform> consentPlatform) {
  DemoScene::Register();
  KorvixGames::CMP::CMPInitialScene::RegisterScene(DemoScene::kName);
  // The update is asked for before the first scene loads, and its answer awaited once it is asked for.
  KorvixGames::CMP::CMP::InitializeCMPService(std::move(consentPlatform));
  engine::SceneManager::LoadScene(kFirstScene, engine::LoadMode::Single);
  KorvixGames::CMP::CMP::WaitInitialResponse();
}

}  // namespace app
