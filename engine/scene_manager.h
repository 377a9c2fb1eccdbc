#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async_operation.h"
#include "engine/builder_registry.h"

namespace engine {

class GameObject;
class Scene;

enum class LoadMode { Single, Additive };

// Scenes by name, on the current runtime. A builder makes a scene's objects and wires them; the
// objects wake (Awake, OnEnable) only once the whole scene is built, so they can find each other.
//
// Loads and unloads are queued and carried out in the "scene loads" phase at the end of the
// frame (requests made during that phase wait for the next frame); the returned operation
// completes there. A single load destroys every object of the open scenes except those kept
// across loads, closes those scenes, then builds the new one, which becomes active. An additive
// load adds a scene (active only when no other is open). A builder that throws has the exception
// logged and its scene closed again before anything in it woke; the load fails.
//
// Register(name, builder): a second registration under a name replaces the first.
class SceneManager : public BuilderRegistry<SceneManager, std::function<void(Scene&)>> {
 public:
  // Unknown name: error logged and the operation completes as failed.
  static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  // Unloads the first open scene of that name (destroying its objects). A name that is not open
  // when the request is carried out: error logged, failed operation.
  static std::shared_ptr<AsyncOperation> UnloadScene(std::string_view name);

  // Null when no scene is open.
  static Scene* GetActiveScene();
  // In load order; the scene of the objects kept across loads is not among them.
  static std::vector<Scene*> OpenScenes();
  static bool IsLoaded(std::string_view name);

  ~SceneManager();

 private:
  friend class Runtime;
  friend class GameObject;
  friend class Object;
  friend class BuilderRegistry<SceneManager, Builder>;
  static constexpr const char* kWho = "SceneManager";
  static SceneManager* Of(Runtime& runtime) { return runtime.scenes_.get(); }

  struct Request {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadMode mode = LoadMode::Single;
    Builder builder;  // empty for a failed load
    std::shared_ptr<AsyncOperation> operation;
  };

  SceneManager();

  // Where a new root object goes.
  Scene* TargetScene();
  Scene* KeptScene() { return kept_.get(); }
  // Open scenes in load order, then the kept scene: the order of finds and of the frame loop.
  std::vector<Scene*> WalkOrder() const;
  // Visits objects active in the hierarchy, pre-order, until `visit` returns true.
  GameObject* FirstActive(const std::function<bool(GameObject&)>& visit) const;

  void RunPendingRequests();
  void Load(Request& request);
  // Runs the builder with waking suspended; a builder that throws leaves nothing behind.
  bool Build(Scene& scene, const Builder& builder);
  void Close(Scene* scene);
  // Destroys every object of every scene, callbacks included; then frees what is left.
  void CloseEverything();

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> kept_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  std::vector<Request> pending_;
};

}  // namespace engine
