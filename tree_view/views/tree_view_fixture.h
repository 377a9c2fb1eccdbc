#pragma once

// The views' test ground (header only, so it stays out of the library): a harness with a camera
// of 192 pixels per world unit looking at the origin, timers in the locator, the templates
// registered and the object pool filled with the shipped configuration.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/test_harness.h"
#include "foundation/game_services.h"
#include "hud/branch_status/branch_status_templates.h"
#include "hud/branch_status/fake_status_timers.h"
#include "storage/test_environment.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/pool/object_pool_config.h"
#include "tree_view/views/tree_view_templates.h"

namespace plumtest {

class TreeViewFixture : public ::testing::Test {
 protected:
  explicit TreeViewFixture(bool withCamera = true) {
    ServiceLocator::GameServices::RegisterService<Plumvale2::Timer::ITimerSystem>(timers);
    Plumvale2::Tree::TreeViewTemplates::Register();
    Plumvale2::GameEconomy::UI::BranchStatusTemplates::Register();
    if (withCamera) {
      auto* cameraObject = engine::GameObject::Create("Main Camera");
      cameraObject->SetTag("MainCamera");
      cameraObject->GetTransform().SetPosition({0, 0, -10});
      camera = cameraObject->AddComponent<engine::Camera>();
    }
  }

  // The pool with `config` (the shipped one by default), started and filled as the tree does.
  void FillPool(std::optional<Plumvale2::Tools::ObjectPool::ObjectPoolConfig> config = std::nullopt) {
    using Plumvale2::Tools::ObjectPool::ObjectPool;
    ObjectPool::UseConfigForTests(config ? *config : Plumvale2::Tools::ObjectPool::ObjectPoolConfig::Load());
    engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    harness.Step();
    ObjectPool::InitPool();
  }

  template <typename View>
  View* Make(const std::string& templateName, engine::Vector3 position = {}) {
    engine::GameObject* go = engine::Templates::Instantiate(templateName);
    if (go == nullptr) return nullptr;
    go->GetTransform().SetPosition(position);
    return go->GetComponent<View>();
  }

  // Active copies of a template that stand in the scene (handed out by the pool).
  static int ActiveCopies(const std::string& templateName) {
    int count = 0;
    for (engine::GameObject* root : engine::GameObject::Find("ObjectPool")->GetScene()->RootObjects())
      if (root->Name() == templateName + "(Clone)" && root->ActiveSelf()) ++count;
    return count;
  }

  TestEnvironment env;
  engine::TestHarness harness{{.frameTime = 0.02}};
  std::shared_ptr<FakeStatusTimers> timers = std::make_shared<FakeStatusTimers>();
  engine::Camera* camera = nullptr;
};

}  // namespace plumtest
