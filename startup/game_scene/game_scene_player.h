#pragma once

// A player's hands on the game scene of GameSceneTestWorld, for the scenario tests (header only,
// so it stays out of the library): taps by name, texts, balances, animator triggers, finger swipes
// across the tree's own views, and the overseer popups, gacha and landmarks that start-up would
// give it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/event_system.h"
#include "engine/finger_test_driver.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui_test_driver.h"
#include "features/landmarks_service.h"
#include "foundation/game_services.h"
#include "gacha/overseers_gacha.h"
#include "gacha/ui/gacha_scene.h"
#include "overseers/ui/manager_assign_popup_scene.h"
#include "overseers/ui/manager_popup_scene.h"
#include "shop/virtual_products/virtual_product_service.h"
#include "startup/game_scene/game_scene_builder.h"
#include "startup/game_scene/game_scene_test_world.h"
#include "tree_view/views/visual_branch.h"
#include "tree_view/views/visual_tree_top.h"

namespace plumtest {

class GameScenePlayer {
 public:
  explicit GameScenePlayer(GameSceneTestWorld& world) : world(world) {}

  // The overseer popups and the cut-scene, as start-up registers them before "GameScene" opens.
  static void RegisterOverseerScreens() {
    Plumvale2::Gacha::UI::GachaScene::Register();
    Plumvale2::OverseerService::UI::LevelUpPopup::ManagerPopupScene::Register();
    Plumvale2::OverseerService::UI::AssignPopup::ManagerAssignPopupScene::Register();
  }

  // The gacha start-up registers with the game modules, over this run's services.
  void StartGacha() {
    gacha = Plumvale2::Gacha::OverseersGacha::Create(world.persistentData, world.overseers, world.loader);
    ServiceLocator::GameServices::RegisterService<Plumvale2::Gacha::IOverseersGacha>(gacha);
  }

  // Start-up's virtual products and the landmarks over them (call from the world's beforeScene).
  void StartLandmarks() {
    using ServiceLocator::GameServices;
    products = std::make_shared<Plumvale2::VirtualProducts::VirtualProductService>(world.database, world.wallet,
                                                                                    world.analytics);
    products->Init();
    GameServices::RegisterService<Plumvale2::VirtualProducts::IVirtualProductService>(products);
    landmarks = std::make_shared<Plumvale2::Landmarks::LandmarksService>(world.database);
    world.harness.Await(landmarks->Init(products));
    GameServices::RegisterService<Plumvale2::Landmarks::ILandmarksService>(landmarks);
  }
  // Before the game runs again on the same folders.
  void ForgetServices() {
    landmarks.reset();
    products.reset();
    gacha.reset();
  }

  // Taps the button of that name where it is on screen, then lets `frames` frames run.
  bool Tap(const std::string& name, int frames = 3) {
    if (!ui.ClickButton(name)) return false;
    world.harness.Step(frames);
    return true;
  }
  // Taps the button where a player would see it: the first point of a grid over it that is not
  // covered by something else (the upgrade panel's touch card hides most of the first branch's
  // button); false when none is.
  bool TapWhereVisible(const std::string& name, int frames = 3) {
    engine::GameObject* go = GameSceneTestWorld::Named(name);
    if (go == nullptr || !go->ActiveInHierarchy()) return false;
    engine::RectTransform* rect = engine::RectTransform::Of(go);
    const engine::Rect local = rect->LocalRect();
    const engine::ScreenFrame frame = rect->GetScreenFrame();
    constexpr int kSteps = 6;
    for (int i = 1; i < kSteps; ++i)
      for (int j = 1; j < kSteps; ++j) {
        const engine::Vector2 point =
            frame.Apply({local.x + local.width * j / kSteps, local.y + local.height * (kSteps - i) / kSteps});
        engine::GameObject* hit = engine::EventSystem::Current()->Raycast(point);
        while (hit != nullptr && hit != go && hit->GetComponent<engine::Button>() == nullptr) hit = hit->Parent();
        if (hit != go) continue;
        ui.TapScreen(point);
        world.harness.Step(frames);
        return true;
      }
    return false;
  }
  bool Pressable(const std::string& name) {
    engine::GameObject* go = GameSceneTestWorld::Named(name);
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    return button && button->IsInteractable() && go->ActiveInHierarchy();
  }
  std::string Read(const std::string& name) const { return ui.ReadText(name).value_or("<none>"); }
  double Balance(const std::string& credit) const { return world.wallet->GetCreditValue(credit); }

  // The last trigger set on the animator of the object of that name in the game scene.
  static std::string LastTrigger(const std::string& name) {
    engine::GameObject* go = GameSceneTestWorld::Named(name);
    auto* animator = go ? go->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return "";
    for (auto it = animator->Calls().rbegin(); it != animator->Calls().rend(); ++it)
      if (it->method == "SetTrigger") return it->parameter;
    return "";
  }

  // The tree's branch views and tops standing in the game scene now.
  static std::vector<Plumvale2::Tree::VisualBranch*> BranchViews() {
    std::vector<Plumvale2::Tree::VisualBranch*> found;
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* go) {
      if (!go->ActiveSelf()) return;
      if (auto* view = go->GetComponent<Plumvale2::Tree::VisualBranch>()) found.push_back(view);
      for (engine::GameObject* child : go->Children()) walk(child);
    };
    for (engine::Scene* scene : engine::SceneManager::OpenScenes())
      if (scene->Name() == Plumvale2::GameSceneBuilder::kSceneName)
        for (engine::GameObject* root : scene->RootObjects()) walk(root);
    return found;
  }
  static Plumvale2::Tree::VisualTreeTop* TreeTop() {
    for (auto* view : BranchViews())
      if (auto* top = dynamic_cast<Plumvale2::Tree::VisualTreeTop*>(view)) return top;
    return nullptr;
  }

  // A finger across the middle of a view's bough (a top: across its crown), in a few frames.
  void SwipeAcross(const Plumvale2::Tree::VisualBranch& view) {
    const bool top = dynamic_cast<const Plumvale2::Tree::VisualTreeTop*>(&view) != nullptr;
    const engine::Vector3 from = top ? engine::Vector3{-1.2f, 2.2f, 0} : engine::Vector3{2.4f, -0.6f, 0};
    const engine::Vector3 to = top ? engine::Vector3{1.2f, 2.2f, 0} : engine::Vector3{2.4f, 0.7f, 0};
    const engine::Transform& t = view.gameObject()->GetTransform();
    engine::Camera* camera = engine::Camera::Main();
    engine::FingerTestDriver::Swipe(world.harness, camera->WorldToScreen(t.TransformPoint(from)),
                                    camera->WorldToScreen(t.TransformPoint(to)), 3);
  }
  // Every branch (not the tops), one swipe each.
  void SwipeBranches() {
    for (auto* view : BranchViews())
      if (!dynamic_cast<Plumvale2::Tree::VisualTreeTop*>(view)) SwipeAcross(*view);
  }

  GameSceneTestWorld& world;
  engine::UiTestDriver ui{&world.harness};
  std::shared_ptr<Plumvale2::Gacha::OverseersGacha> gacha;
  std::shared_ptr<Plumvale2::VirtualProducts::VirtualProductService> products;
  std::shared_ptr<Plumvale2::Landmarks::LandmarksService> landmarks;
};

}  // namespace plumtest
