/*
 * Builds and rearranges the tree of game objects and keeps the life cycle of their components in
 * step with it. Ownership runs downwards: a scene holds its roots, an object holds its children
 * and components, and the raw pointers handed out do not own. The scene is stored on a root alone,
 * so a child finds it by walking up. Activation and reparenting change the tree first and then
 * call SyncTree, which brings the components of the branch in line with the new state.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <string>

#include "engine/life_cycle.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

namespace engine {

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  if (parent != nullptr) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->parent_ = parent;
    parent->children_.push_back(std::move(owned));
    return go;
  }
  SceneManager* scenes = SceneManager::Current();
  if (scenes == nullptr) return nullptr;
  return MakeRoot(std::move(name), *scenes->TargetScene());
}

GameObject* GameObject::MakeRoot(std::string name, Scene& scene) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->scene_ = &scene;
  scene.roots_.push_back(std::move(owned));
  return go;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("GameObject::SetLayer: refused layer " + std::to_string(layer) + " for " + name_);
    return;
  }
  layer_ = layer;
}

GameObject* GameObject::Find(std::string_view name) {
  SceneManager* scenes = SceneManager::Current();
  if (scenes == nullptr) return nullptr;
  return scenes->FirstActive([name](GameObject& go) { return go.name_ == name; });
}

GameObject::~GameObject() {
  // The whole branch is marked dead before the first part of it is freed, so a destructor running
  // midway finds its relatives already marked.
  MarkTreeDead();
  children_.clear();
  components_.clear();
}

void GameObject::MarkTreeDead() {
  MarkDead();
  for (const auto& c : components_) c->MarkDead();
  for (const auto& child : children_) child->MarkTreeDead();
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* go = this; go != nullptr; go = go->parent_)
    if (!go->activeSelf_) return false;
  return true;
}

bool GameObject::IsLiveInHierarchy() const {
  for (const GameObject* go = this; go != nullptr; go = go->parent_)
    if (!go->activeSelf_ || go->destroying_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  SyncTree();
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  // Walking up from the new parent must not meet this object. Otherwise the branch would own
  // itself and the walks to the root would never end.
  for (const GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) {
      Log::Error("GameObject::SetParent: '" + name_ + "' cannot go under itself or its descendant");
      return;
    }
  }
  // Read before the detach and before parent_ changes: a child has no scene_ of its own and
  // reaches it only through its old parent.
  Scene* scene = GetScene();
  auto owned = DetachFromOwner();
  if (parent != nullptr) {
    parent_ = parent;
    scene_ = nullptr;
    parent->children_.push_back(std::move(owned));
  } else {
    parent_ = nullptr;
    scene_ = scene;
    scene->roots_.push_back(std::move(owned));
  }
  // Runs once the new owner is in place, since the new ancestors decide whether the branch is
  // live; leaving an inactive parent wakes it here.
  SyncTree();
}

GameObject* GameObject::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<GameObject*> GameObject::Children() const {
  std::vector<GameObject*> children;
  children.reserve(children_.size());
  for (const auto& c : children_) children.push_back(c.get());
  return children;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
  return parent_ != nullptr ? parent_->children_ : GetScene()->roots_;
}

std::size_t GameObject::GetSiblingIndex() const {
  const auto& siblings = Siblings();
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
  return static_cast<std::size_t>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(std::size_t index) {
  auto& siblings = Siblings();
  const std::size_t from = GetSiblingIndex();
  // An index past the end means the last place. With [a, b, c], moving a from 0 to 2 rotates the
  // range left by one into [b, c, a]; moving it back rotates right. The siblings between keep
  // their order.
  const std::size_t to = std::min(index, siblings.size() - 1);
  auto first = siblings.begin();
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else if (to < from)
    std::rotate(first + to, first + from, first + from + 1);
}

GameObject* GameObject::Root() {
  GameObject* go = this;
  while (go->parent_ != nullptr) go = go->parent_;
  return go;
}

Scene* GameObject::GetScene() const {
  const GameObject* go = this;
  while (go->parent_ != nullptr) go = go->parent_;
  return go->scene_;
}

bool GameObject::IsKeptAcrossLoads() const {
  SceneManager* scenes = SceneManager::Current();
  return scenes != nullptr && GetScene() == scenes->KeptScene();
}

std::vector<Component*> GameObject::Components() const {
  std::vector<Component*> components;
  components.reserve(components_.size());
  for (const auto& c : components_) components.push_back(c.get());
  return components;
}

Component* GameObject::FindInChildren(bool includeInactive, Matcher match) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  for (const auto& c : components_)
    if (match(c.get())) return c.get();
  for (const auto& child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    if (Component* found = child->FindInChildren(includeInactive, match)) return found;
  }
  return nullptr;
}

Component* GameObject::FindInParents(bool includeInactive, Matcher match) const {
  for (const GameObject* go = this; go != nullptr; go = go->parent_) {
    // Skips instead of stopping: an ancestor above the inactive object may itself be active and
    // hold a match.
    if (!includeInactive && !go->ActiveInHierarchy()) continue;
    for (const auto& c : go->components_)
      if (match(c.get())) return c.get();
  }
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Stored before the life cycle is told, because Awake can run inside that call and may look the
  // component up or destroy it.
  components_.push_back(std::move(component));
  LifeCycle::Attach(*raw, *this);
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  // Finds the old owner through parent_, so the caller must change parent_ and scene_ only
  // afterwards. Until the caller stores the result, the returned pointer alone owns the object.
  auto& siblings = Siblings();
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  return owned;
}

void GameObject::SyncTree() {
  // Only a live branch is deferred; one just switched off is synced at once, so its components are
  // disabled even while waking is suspended.
  Runtime* runtime = Runtime::Current();
  // A live root can only gain awake or enabled components below it; while waking is
  // suspended that is all deferred, so the walk can wait for the resume.
  if (runtime != nullptr && runtime->WakeSuspended() && IsLiveInHierarchy()) {
    runtime->DeferWake(this);
    return;
  }
  // Callbacks may add components or move children: walk snapshots, skip what left the tree.
  for (Component* c : Components()) LifeCycle::Sync(*c);
  for (GameObject* child : Children())
    if (child->parent_ == this) child->SyncTree();
}

}  // namespace engine
