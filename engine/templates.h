#pragma once

#include <functional>
#include <string_view>

#include "engine/builder_registry.h"

namespace engine {

class GameObject;

// Object trees made by name ("prefabs"). Registrations belong to the current runtime; a builder
// fills in the root the engine made for the instance (components, children, wiring).
//
// Register(name, builder): a second registration under a name replaces the first.
class Templates : public BuilderRegistry<Templates, std::function<void(GameObject& root)>> {
 public:
  // Builds an instance named "<name>(Clone)" under `parent` (null: a root of the scene being built,
  // else of the active scene). Its components wake (Awake, OnEnable) only after the builder has
  // finished, so the builder can wire fields first. Unknown name: error logged, null. A builder
  // that throws has the exception logged, its partial tree destroyed, and gives null.
  static GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);
  // Whether the current runtime has a template of that name.
  static bool IsRegistered(std::string_view name);

 private:
  friend class Runtime;
  friend class BuilderRegistry<Templates, Builder>;
  static constexpr const char* kWho = "Templates";
  static Templates* Of(Runtime& runtime) { return runtime.templates_.get(); }
  Templates() = default;
};

}  // namespace engine
