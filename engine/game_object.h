#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace engine {

class Scene;

// A node of a scene: name, tag, active flag, children in sibling order, components.
// Owned by its parent or, for a root, by its scene; freed only by Destroy at the end of a frame,
// by a scene unload or by the runtime's teardown.
class GameObject final : public Object {
 public:
  // A new active object. With a parent it becomes the parent's last child; without one it is a
  // root of the scene being built, else of the active scene (an empty scene "Untitled" is opened
  // when none is). Null, with an error logged, when there is no runtime.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  // First object active in the hierarchy with this name, in the order of FindObjectOfType.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // The object layer cameras choose by (Camera::CullingMask); 0 unless set. Each object has its
  // own: children do not take their parent's.
  static constexpr int kLayerCount = 32;
  int Layer() const { return layer_; }
  // A layer outside 0 .. kLayerCount - 1 is refused with an error.
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  GameObject* Parent() const { return parent_; }
  // Appends this object to the new parent's children (null: a root of its current scene),
  // moving it to the parent's scene. Parenting under itself or a descendant is refused.
  void SetParent(GameObject* parent);
  std::size_t ChildCount() const { return children_.size(); }
  GameObject* GetChild(std::size_t index) const;
  std::vector<GameObject*> Children() const;
  // Position among the siblings (the roots of the scene for a root object).
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  GameObject* Root();

  Scene* GetScene() const;
  bool IsKeptAcrossLoads() const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* component = owned.get();
    Attach(std::move(owned));
    return component;
  }

  // Lookups match with dynamic_cast, so a base class or an interface finds its implementations.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
  }
  // This object first, then its descendants depth first; objects inactive in the hierarchy are
  // skipped unless includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return dynamic_cast<T*>(FindInChildren(includeInactive, &Matches<T>));
  }
  // This object first, then its ancestors upwards.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    return dynamic_cast<T*>(FindInParents(includeInactive, &Matches<T>));
  }
  std::vector<Component*> Components() const;

 private:
  friend class Runtime;
  friend class Scene;
  friend class SceneManager;
  friend class LifeCycle;
  friend class Object;

  using Matcher = bool (*)(Component*);
  template <typename T>
  static bool Matches(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
  }

  explicit GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}
  static GameObject* MakeRoot(std::string name, Scene& scene);

  void Attach(std::unique_ptr<Component> component);
  Component* FindInChildren(bool includeInactive, Matcher match) const;
  Component* FindInParents(bool includeInactive, Matcher match) const;

  // Active in the hierarchy and not being destroyed: where components are awake and enabled.
  bool IsLiveInHierarchy() const;
  // Brings the life-cycle stage of this object's components, then of its descendants, in line
  // with the active and enabled flags (Awake, OnEnable, OnDisable).
  void SyncTree();
  // Takes this object out of its parent's children or its scene's roots.
  std::unique_ptr<GameObject> DetachFromOwner();
  std::vector<std::unique_ptr<GameObject>>& Siblings() const;
  void MarkTreeDead();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only; children ask their root
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
