#pragma once

// The little bird on the economy start-up's services, for its tests (header only, so it stays out
// of the library): rewarded videos the test answers when it wants (HeldAdsService), the scene loader and back key,
// a main camera, and the popup registered.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/held_ads_service.h"
#include "economy/economy_startup_test_world.h"
#include "economy/game_economy_controller.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "features/little_bird/little_bird_popup_scene.h"
#include "features/little_bird/little_bird_services.h"
#include "foundation/game_services.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"

namespace plumtest {

class LittleBirdTestWorld : public EconomyStartupTestWorld {
 public:
  LittleBirdTestWorld() {
    StartServices();
    StartEconomy();
    ServiceLocator::GameServices::RegisterService<Plumvale2::Ads::IAdsService>(ads);
    loader = std::make_shared<Plumvale2::SceneManagement::SceneLoader>();
    backKey = std::make_shared<Plumvale2::BackKeyService>(Plumvale2::BackKeyAction([this] { ++exitPopups; }));
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(8);
    harness.Step();
  }
  ~LittleBirdTestWorld() {
    backKey.reset();
    loader.reset();
    harness.Quit();
    Close();
  }

  Plumvale2::LittleBird::LittleBirdServices Services() const {
    return {economy, ads, loader, backKey, analytics, audio};
  }

  // The tree grows until `count` branches are active, paid by money given for it.
  void GrowToActiveBranches(int count) {
    PanelPlayer player(*this);
    while (static_cast<int>(economy->GetActiveBranches().size()) < count) {
      wallet->AddCredits(GameEconomy::GameEconomyController::SCCredit, economy->GetTreeUpgradeCost(), "test");
      if (!player.GrowTree()) break;
    }
    harness.Step();
  }

  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& call : *calls)
      if (call.operation == "SendEvent" && call.name == name) ++n;
    return n;
  }
  std::string LastVideoAdParameter() const {
    for (auto it = calls->rbegin(); it != calls->rend(); ++it)
      if (it->operation == "SendEvent" && it->name == "lilbird_collected" && !it->parameters.empty())
        return it->parameters.front().StringValue();
    return "";
  }
  double Balance(const char* credit) const { return wallet->GetCreditValue(credit); }
  engine::Vector2 ScreenOf(engine::Vector3 world) const { return camera->WorldToScreenPoint(world).XY(); }

  // Birds come only while a video is ready.
  std::shared_ptr<HeldAdsService> ads = [] {
    auto held = std::make_shared<HeldAdsService>();
    held->ready = true;
    return held;
  }();
  std::shared_ptr<Plumvale2::SceneManagement::SceneLoader> loader;
  std::shared_ptr<Plumvale2::BackKeyService> backKey;
  engine::Camera* camera = nullptr;
  engine::Random random{7};
  int exitPopups = 0;
};

}  // namespace plumtest
