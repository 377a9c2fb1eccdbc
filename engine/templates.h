#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Object trees made by name ("prefabs"). Registrations belong to the current runtime.
class Templates {
 public:
  // Fills in the root the engine made for the instance: components, children, wiring.
  using Builder = std::function<void(GameObject& root)>;

  // A second registration under a name replaces the first.
  static void Register(std::string name, Builder builder);

  // Builds an instance named "<name>(Clone)" under `parent` (null: a root of the scene being built,
  // else of the active scene). Its components wake (Awake, OnEnable) only after the builder has
  // finished, so the builder can wire fields first. Unknown name: error logged, null. A builder
  // that throws has the exception logged, its partial tree destroyed, and gives null.
  static GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);

 private:
  friend class Runtime;
  Templates() = default;
  static Templates* Current();

  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
