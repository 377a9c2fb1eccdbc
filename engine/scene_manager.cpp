/*
 * Queues scene loads and unloads, then carries them out in order in RunPendingRequests, which
 * passes each to Load or Close and completes its operation. Load adds the scene to the open list
 * before Build runs its builder, with waking suspended; Close destroys the objects through the
 * runtime and then frees the scene. The active and building pointers do not own their scenes, so
 * code that removes a scene has to keep them right. New roots go to the scene being built, if
 * there is one, or else to the active scene.
 */
#include "engine/scene_manager.h"

#include <algorithm>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace engine {
namespace {

// Callbacks run while a scene closes may create objects in it again; this many rounds are
// given callbacks, and whatever is still left after them is freed silently.
constexpr int kCloseRounds = 8;

}  // namespace

// Plain new, because the Scene constructor is private and std::make_unique could not reach it.
SceneManager::SceneManager() : kept_(new Scene("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name, LoadMode mode) {
  auto operation = std::make_shared<AsyncOperation>();
  SceneManager* self = Current();
  if (self == nullptr) {
    operation->Complete(false);
    return operation;
  }
  Builder builder = self->Find(name);
  if (!builder) Log::Error("SceneManager::LoadScene: no scene named '" + std::string(name) + "'");
  // The builder is stored with the request, so registering the name again later does not change
  // this load. An unknown name is queued too, with an empty builder, and its operation fails when
  // the queue is run.
  self->pending_.push_back({Request::Kind::Load, std::string(name), mode, std::move(builder), operation});
  return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(std::string_view name) {
  auto operation = std::make_shared<AsyncOperation>();
  SceneManager* self = Current();
  if (self == nullptr) {
    operation->Complete(false);
    return operation;
  }
  // The name is not checked here, since a load queued earlier may open that scene before this
  // request's turn.
  self->pending_.push_back({Request::Kind::Unload, std::string(name), LoadMode::Single, {}, operation});
  return operation;
}

Scene* SceneManager::GetActiveScene() {
  SceneManager* self = Current();
  return self != nullptr ? self->active_ : nullptr;
}

std::vector<Scene*> SceneManager::OpenScenes() {
  std::vector<Scene*> open;
  if (SceneManager* self = Current())
    for (const auto& s : self->scenes_) open.push_back(s.get());
  return open;
}

bool SceneManager::IsLoaded(std::string_view name) {
  SceneManager* self = Current();
  if (self == nullptr) return false;
  return std::any_of(self->scenes_.begin(), self->scenes_.end(),
                     [name](const auto& s) { return s->Name() == name; });
}

Scene* SceneManager::TargetScene() {
  if (building_ != nullptr) return building_;
  // With nothing open, the first root object brings an "Untitled" scene into being, which then
  // counts as an open and active scene like a loaded one.
  if (active_ == nullptr) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled")));
    active_ = scenes_.back().get();
  }
  return active_;
}

std::vector<Scene*> SceneManager::WalkOrder() const {
  std::vector<Scene*> order;
  order.reserve(scenes_.size() + 1);
  for (const auto& s : scenes_) order.push_back(s.get());
  order.push_back(kept_.get());
  return order;
}

GameObject* SceneManager::FirstActive(const std::function<bool(GameObject&)>& visit) const {
  // Iterative pre-order walk; an inactive object hides its whole subtree.
  std::vector<GameObject*> stack;
  for (Scene* scene : WalkOrder()) {
    // Pushed in reverse so that the first root is popped first. With roots A and B and a child A1
    // of A, the visits go A, A1, B.
    for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      if (!go->activeSelf_) continue;
      // The children are read after this call, so a visitor that returns false must leave the
      // object alive.
      if (visit(*go)) return go;
      for (auto it = go->children_.rbegin(); it != go->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
  return nullptr;
}

void SceneManager::RunPendingRequests() {
  // Taken out first, because callbacks run below may queue new requests; those go into the emptied
  // list and wait for the next call.
  auto requests = std::exchange(pending_, {});
  for (auto& request : requests) {
    if (request.kind == Request::Kind::Unload) {
      auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->Name() == request.name; });
      if (it == scenes_.end()) {
        Log::Error("SceneManager::UnloadScene: scene '" + request.name + "' is not loaded");
        request.operation->Complete(false);
        continue;
      }
      Close(it->get());
      request.operation->Complete(true);
      continue;
    }
    Load(request);
  }
}

void SceneManager::Load(Request& request) {
  // Checked before anything is closed, so a single load of an unknown scene leaves the open ones
  // alone.
  if (!request.builder) {
    request.operation->Complete(false);
    return;
  }
  if (request.mode == LoadMode::Single) {
    while (!scenes_.empty()) Close(scenes_.front().get());
  }
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(request.name)));
  Scene* scene = scenes_.back().get();
  if (request.mode == LoadMode::Single || active_ == nullptr) active_ = scene;
  const bool built = Build(*scene, request.builder);
  if (!built) Log::Error("SceneManager::LoadScene: building scene '" + request.name + "' failed; it was closed");
  request.operation->Complete(built);
}

bool SceneManager::Build(Scene& scene, const Builder& builder) {
  Runtime* runtime = Runtime::Current();
  // The previous value is put back afterwards, not null, so a build inside another build returns
  // to the outer scene.
  Scene* outer = std::exchange(building_, &scene);
  runtime->SuspendWake();
  bool built = true;
  try {
    builder(scene);
  } catch (...) {
    Log::CurrentException();
    built = false;
  }
  building_ = outer;
  // Closed while waking is still suspended: nothing of the half-built scene ever wakes.
  if (!built) Close(&scene);
  runtime->ResumeWake();
  return built;
}

void SceneManager::Close(Scene* scene) {
  Runtime* runtime = Runtime::Current();
  for (int round = 0; round < kCloseRounds && !scene->roots_.empty(); ++round) {
    // Handles, because destroying one root runs callbacks that may destroy another; the scene
    // check skips roots that such a callback has moved elsewhere. Roots created meanwhile are
    // taken in the next round.
    std::vector<Handle<GameObject>> roots;
    for (const auto& r : scene->roots_) roots.emplace_back(r.get());
    for (const auto& root : roots)
      if (GameObject* go = root.Get(); go != nullptr && go->GetScene() == scene) runtime->DestroyNow(go);
  }
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) {
    // The kept scene stays, emptied.
    scene->roots_.clear();
    return;
  }
  // Taken off the list and replaced as active before it is freed, so neither can lead to a dying
  // scene. The oldest scene left takes over: closing Title out of Title and Town makes Town
  // active.
  std::unique_ptr<Scene> closing = std::move(*it);
  scenes_.erase(it);
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
  closing.reset();
}

void SceneManager::CloseEverything() {
  // Destroying kept objects may open a scene again, and the reverse, so both are emptied in turn
  // until nothing is left or the rounds run out.
  for (int round = 0; round < kCloseRounds && (!scenes_.empty() || !kept_->roots_.empty()); ++round) {
    while (!scenes_.empty()) Close(scenes_.front().get());
    Close(kept_.get());
  }
  pending_.clear();
  scenes_.clear();
  kept_->roots_.clear();
  active_ = nullptr;
}

}  // namespace engine
