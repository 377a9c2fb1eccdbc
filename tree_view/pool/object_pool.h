#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace Plumvale2::Tools::ObjectPool {

struct ObjectPoolConfig;

// One process-wide pool of ready copies of templates, configured by "ObjectPoolConfig" and keyed
// by template name. The state is static, as its callers reach it, and is forgotten when the
// runtime it was filled in ends. A copy is free while it is not active by itself.
//
// The component that starts first becomes the instance: it loads the configuration and later
// runs the clean-up of an elastic pool. A template the data names that is not registered is an
// error naming it and is left out.
class ObjectPool : public engine::Component {
 public:
  // Creates the configured copies of every template, inactive, in the active scene; starts the
  // clean-up of an elastic pool. Call after the instance has started.
  static void InitPool();
  // A free copy of the template, switched to `returnActive`. Null when the template is not
  // configured or a fixed pool has no free copy: logged once per template and cause.
  static engine::GameObject* GetFromPool(std::string_view templateName, bool returnActive);
  // Makes the object free: a physics body comes to rest and turns kinematic, the object goes to
  // the scene root, inactive. Nothing checks that it came from the pool.
  static void SendBackToPool(engine::GameObject* object);

  // The templates of `wanted` the pool has no entry for, each logged as an error under `who`.
  static std::vector<std::string> CheckConfigured(const std::vector<std::string>& wanted, std::string_view who);
  static bool IsConfigured(std::string_view templateName);
  // Live copies of a template, free or not.
  static std::size_t CopyCount(std::string_view templateName);

  // The instance takes this configuration instead of loading the record (tests, tools).
  static void UseConfigForTests(const ObjectPoolConfig& config);

  // One clean-up pass: each template with more copies than configured loses its oldest free one.
  static void CleanupPass();

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Plumvale2::Tools::ObjectPool
