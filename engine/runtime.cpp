#include "engine/runtime.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/life_cycle.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/templates.h"
#include "engine/time.h"

namespace engine {
namespace {

Runtime* gCurrent = nullptr;

// A destroy that destroys again is carried out in the same frame, up to this many rounds; the
// rest waits for the next frame, so a component that keeps doing it cannot hang the loop.
constexpr int kDestroyRounds = 16;

}  // namespace

Runtime::Runtime() {
  if (gCurrent != nullptr) throw std::logic_error("engine::Runtime: another runtime is alive");
  gCurrent = this;
  scenes_.reset(new SceneManager());
  templates_.reset(new Templates());
  Scheduler::Main().BindToCurrentThread();
}

Runtime::~Runtime() {
  // Waiting coroutines first, while whatever their locals refer to is still there; then the
  // objects; then whatever their OnDisable and OnDestroy left waiting.
  Scheduler::Main().Reset();
  scenes_->CloseEverything();
  destroyQueue_.clear();
  deferredWake_.clear();
  hooks_.clear();
  Scheduler::Main().Reset();
  TimeDriver::Reset();
  gCurrent = nullptr;
}

Runtime* Runtime::Current() { return gCurrent; }

Runtime* Runtime::Require(const char* who) {
  if (gCurrent == nullptr) Log::Error(std::string(who) + ": no runtime");
  return gCurrent;
}

void Runtime::RunFrame(double unscaledSeconds) {
  if (paused_) return;
  if (inFrame_) {
    Log::Error("Runtime::RunFrame: called from inside a frame");
    return;
  }
  inFrame_ = true;
  TimeDriver::BeginFrame(unscaledSeconds);
  RunHooks(Phase::Input);
  RunStarts();
  RunUpdates(false);
  detail::RunGuarded([] { Scheduler::Main().RunFramePhase(); });
  RunUpdates(true);
  RunHooks(Phase::Tweens);
  RunHooks(Phase::Render);
  detail::RunGuarded([] { Scheduler::Main().RunEndOfFramePhase(); });
  FlushDestroys();
  scenes_->RunPendingRequests();
  // What the new scene's Awake destroyed is gone before its first Start.
  FlushDestroys();
  inFrame_ = false;
}

Runtime::HookId Runtime::AddPhaseHook(Phase phase, std::function<void()> hook) {
  const HookId id = nextHookId_++;
  hooks_.push_back(std::make_shared<Hook>(Hook{id, phase, std::move(hook)}));
  return id;
}

void Runtime::RemovePhaseHook(HookId id) {
  auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const auto& h) { return h->id == id; });
  if (it == hooks_.end()) return;
  (*it)->removed = true;
  hooks_.erase(it);
}

void Runtime::RunHooks(Phase phase) {
  const auto hooks = hooks_;
  for (const auto& hook : hooks)
    if (hook->phase == phase && !hook->removed) detail::RunGuarded(hook->run);
}

std::vector<Component*> Runtime::CollectComponents(bool (*filter)(const Component&)) const {
  std::vector<Component*> found;
  scenes_->FirstActive([&](GameObject& go) {
    for (const auto& c : go.components_)
      if (filter(*c)) found.push_back(c.get());
    return false;
  });
  return found;
}

// No object is freed before the destroy phase, so the raw pointers of a snapshot stay valid
// through the phases that walk them.
void Runtime::RunStarts() {
  for (Component* c : CollectComponents(&LifeCycle::NeedsStart)) LifeCycle::Start(*c);
}

void Runtime::RunUpdates(bool late) {
  for (Component* c : CollectComponents(&LifeCycle::Updates)) {
    if (late)
      LifeCycle::LateUpdate(*c);
    else
      LifeCycle::Update(*c);
  }
}

void Runtime::Deliver(void (*message)(Component&, bool), bool value) {
  for (Component* c : CollectComponents(&LifeCycle::IsAwake))
    if (c->gameObject()->IsLiveInHierarchy()) message(*c, value);
}

void Runtime::SetFocus(bool hasFocus) {
  if (focus_ == hasFocus) return;
  focus_ = hasFocus;
  Deliver(&LifeCycle::ApplicationFocus, hasFocus);
  // Preferences are written behind the frames; what the handlers set is on disk before a kill.
  if (!hasFocus) PlayerPrefs::Save();
}

void Runtime::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  Deliver(&LifeCycle::ApplicationPause, paused);
}

void Runtime::Quit() {
  if (quitRequested_) return;
  Deliver([](Component& c, bool) { LifeCycle::ApplicationQuit(c); }, true);
  PlayerPrefs::Save();
  quitRequested_ = true;
}

void Runtime::QueueDestroy(Object* object) {
  if (object->life_->destroyPending) return;
  object->life_->destroyPending = true;
  destroyQueue_.emplace_back(object);
}

void Runtime::FlushDestroys() {
  for (int round = 0; round < kDestroyRounds && !destroyQueue_.empty(); ++round) {
    const auto batch = std::exchange(destroyQueue_, {});
    for (const auto& handle : batch) {
      Object* object = handle.Get();
      if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyNow(go);
      else if (auto* component = dynamic_cast<Component*>(object))
        DestroyNow(component);
    }
  }
}

void Runtime::DestroyNow(GameObject* object) {
  if (object->destroying_) return;
  object->destroying_ = true;
  object->life_->destroyPending = true;
  // Not live any more: OnDisable over the tree, top down, and routines stopped.
  object->SyncTree();
  // Then OnDestroy for everything that ever woke, top down.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    for (Component* c : go->Components()) LifeCycle::Destroy(*c);
    const auto children = go->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  auto owned = object->DetachFromOwner();
  owned.reset();
}

void Runtime::DestroyNow(Component* component) {
  if (!LifeCycle::Destroy(*component)) return;
  auto& components = component->gameObject()->components_;
  auto it = std::find_if(components.begin(), components.end(), [component](const auto& c) { return c.get() == component; });
  if (it != components.end()) components.erase(it);
}

void Runtime::ResumeWake() {
  if (--wakeSuspended_ > 0) return;
  const auto deferred = std::exchange(deferredWake_, {});
  for (const auto& handle : deferred)
    if (GameObject* go = handle.Get()) go->SyncTree();
}

void Runtime::DeferWake(GameObject* object) {
  if (!deferredWake_.empty() && deferredWake_.back().Get() == object) return;
  deferredWake_.emplace_back(object);
}

}  // namespace engine
