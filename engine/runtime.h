#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.h"

namespace engine {

class Component;
class GameObject;
class SceneManager;
class Templates;

// Owns the scenes, their objects and the registrations, and runs the frame loop. One per
// process at a time (tests make a fresh one per test); the engine's static calls
// (GameObject::Create, SceneManager::LoadScene, ...) act on the current one.
//
// RunFrame, in order: Input hooks, pending Starts, Update, resumed routines and tasks, LateUpdate,
// Tweens hooks, Render hooks, end-of-frame waits, deferred destroys, scene loads.
class Runtime {
 public:
  enum class Phase { Input, Tweens, Render };
  using HookId = std::uint64_t;

  // Binds the main scheduler to the calling thread. A second live runtime is a logic error.
  Runtime();
  // Destroys the suspended coroutines, then every object (OnDisable, OnDestroy; OnApplicationQuit
  // only if Quit() was called, and then already), then resets the main scheduler again and the
  // frame time.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Null when no runtime exists.
  static Runtime* Current();
  // The same, with an error naming `who` logged when there is none.
  static Runtime* Require(const char* who);

  // One frame of `unscaledSeconds`; does nothing while paused.
  void RunFrame(double unscaledSeconds);

  // Hooks of a phase run in the order added; adding or removing during a frame takes effect in
  // the next run of that phase.
  HookId AddPhaseHook(Phase phase, std::function<void()> hook);
  void RemovePhaseHook(HookId id);

  // Application state; each change (not a repeat) is delivered to every awake component whose
  // object is active in the hierarchy, enabled or not.
  void SetFocus(bool hasFocus);
  bool HasFocus() const { return focus_; }
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }
  // OnApplicationQuit, once; then the host's loop ends on IsQuitRequested().
  void Quit();
  bool IsQuitRequested() const { return quitRequested_; }

 private:
  friend class Object;
  friend class GameObject;
  friend class LifeCycle;
  friend class SceneManager;
  friend class Templates;

  struct Hook {
    HookId id;
    Phase phase;
    std::function<void()> run;
    bool removed = false;
  };

  void RunHooks(Phase phase);
  // Components in frame order that pass `filter`; a snapshot, so the walk may change the tree.
  std::vector<Component*> CollectComponents(bool (*filter)(const Component&)) const;
  void RunStarts();
  void RunUpdates(bool late);
  // To every awake component on an object active in the hierarchy.
  void Deliver(void (*message)(Component&, bool), bool value);

  void QueueDestroy(Object* object);
  void FlushDestroys();
  // OnDisable then OnDestroy over the tree, then the tree is freed.
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);

  // While suspended (a scene or template under construction), waking is recorded, not done.
  void SuspendWake() { ++wakeSuspended_; }
  void ResumeWake();
  bool WakeSuspended() const { return wakeSuspended_ > 0; }
  void DeferWake(GameObject* object);

  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Templates> templates_;
  std::vector<std::shared_ptr<Hook>> hooks_;
  HookId nextHookId_ = 1;
  std::vector<Handle<Object>> destroyQueue_;
  int wakeSuspended_ = 0;
  std::vector<Handle<GameObject>> deferredWake_;
  bool inFrame_ = false;
  bool focus_ = true;
  bool paused_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
