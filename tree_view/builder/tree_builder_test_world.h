#pragma once

// The visual tree over the game's own economy (header only, so it stays out of the library): a
// main camera, the world canvas, the pool, the templates of the tree's data, and the tree with its
// controller, started by Start().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/branch.h"
#include "economy/economy_startup_test_world.h"
#include "economy/game_economy_controller.h"
#include "economy/tree_tier.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "hud/branch_status/branch_status_templates.h"
#include "startup/plumvale_ui.h"
#include "tree_view/builder/tree_base_position.h"
#include "tree_view/builder/tree_trunk_templates.h"
#include "tree_view/builder/visual_tree.h"
#include "tree_view/builder/visual_tree_controller.h"
#include "tree_view/builder/visual_trunk.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/pool/object_pool_config.h"
#include "tree_view/views/tree_view_templates.h"

namespace plumtest {

class TreeBuilderTestWorld : public EconomyStartupTestWorld {
 public:
  // The economy loaded; `beforeTree` may change its model before the tree is built.
  void Start(const std::function<void()>& beforeTree = {}) {
    StartServices();
    StartEconomy();
    Plumvale2::Tree::TrunkTemplates::Register();
    Plumvale2::Tree::TreeViewTemplates::Register();
    Plumvale2::GameEconomy::UI::BranchStatusTemplates::Register();
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(8);
    auto* canvasObject = engine::GameObject::Create("WorldCanvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
    ui = engine::GameObject::Create("PlumvaleUI")->AddComponent<Plumvale2::PlumvaleUI>();
    ui->SetWorldSpaceCanvas(canvas);
    Plumvale2::Tools::ObjectPool::ObjectPool::UseConfigForTests(Plumvale2::Tools::ObjectPool::ObjectPoolConfig::Load());
    engine::GameObject::Create("ObjectPool")->AddComponent<Plumvale2::Tools::ObjectPool::ObjectPool>();
    harness.Step();
    if (beforeTree) beforeTree();
    controller = engine::GameObject::Create("VisualTreeController")->AddComponent<Plumvale2::Tree::VisualTreeController>();
    treeObject = engine::GameObject::Create("VisualTree");
    treeObject->AddComponent<Plumvale2::Tree::TreeBasePosition>()->TreeBasePositionOffset = kBase;
    tree = treeObject->AddComponent<Plumvale2::Tree::VisualTree>();
    tree->PlumvaleUi = ui;
    tree->visualTreeController = controller;
    economy->OnUpgradeTreeFinished() = [this] { ++finished; };
    harness.Step();
  }

  // One grow as the upgrade panel buys it (paid elsewhere): the next branch's first level, then
  // the tree's grow. False without a next branch.
  bool Grow() {
    const auto next = economy->GetNextBranch();
    if (!next) return false;
    next->UpgradeItem(1);
    economy->UpgradeTree();
    return true;
  }

  std::shared_ptr<Plumvale2::Tree::TreeTier> Tier(int index) const { return economy->GetActiveTiers().at(index); }
  const Plumvale2::Tree::TierStage& Stage(int tier) const {
    const auto t = Tier(tier);
    return t->Stages[t->CurrentStage];
  }

  // Live objects named `name` anywhere in the open scenes, not about to go.
  static int CountNamed(const std::string& name) {
    int count = 0;
    for (engine::Scene* scene : engine::SceneManager::OpenScenes())
      for (engine::GameObject* root : scene->RootObjects()) count += CountBelow(root, name);
    return count;
  }
  // Live objects whose name begins with `prefix`.
  static int CountPrefixed(const std::string& prefix) {
    int count = 0;
    for (engine::Scene* scene : engine::SceneManager::OpenScenes())
      for (engine::GameObject* root : scene->RootObjects()) count += CountBelow(root, prefix, true);
    return count;
  }

  static constexpr engine::Vector3 kBase{0, -6, 0};
  Plumvale2::PlumvaleUI* ui = nullptr;
  Plumvale2::Tree::VisualTreeController* controller = nullptr;
  engine::GameObject* treeObject = nullptr;
  Plumvale2::Tree::VisualTree* tree = nullptr;
  int finished = 0;

 private:
  static int CountBelow(engine::GameObject* go, const std::string& name, bool prefix = false) {
    if (go->IsDestroyPending()) return 0;
    int count = (prefix ? go->Name().rfind(name, 0) == 0 : go->Name() == name) ? 1 : 0;
    for (engine::GameObject* child : go->Children()) count += CountBelow(child, name, prefix);
    return count;
  }
};

}  // namespace plumtest
