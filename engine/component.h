#pragma once

#include <vector>

#include "engine/life_cycle.h"
#include "engine/object.h"
#include "engine/routine_host.h"

namespace engine {

// Behaviour attached to a GameObject with AddComponent<T>(args...).
//
// Life cycle (engine/life_cycle.h): Awake and OnEnable when the object is (or first becomes)
// active in the hierarchy (Awake also for a disabled component; OnEnable only while enabled);
// Start once, in the pending Starts phase of the first frame it is live; then Update and
// LateUpdate each frame while live; OnDisable when it stops being live; OnDestroy when destroyed,
// if it ever woke. A component whose destroy is requested during its Awake goes no further than
// Awake and OnDestroy. Its routines run only while its object is active in the hierarchy: they
// are stopped when the object becomes inactive and when the component is destroyed, but not by
// SetEnabled(false). The owner is set after construction: use Awake, not the constructor, to
// reach other objects.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const { return LifeCycle::IsLive(*this); }

  RoutineHost& Routines() { return routines_; }

  // Shorthands for the same calls on gameObject().
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;

 protected:
  Component();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class LifeCycle;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  LifeCycle::Stage stage_ = LifeCycle::Stage::Loose;
  RoutineHost routines_;
};

}  // namespace engine

// The shorthands above are defined after GameObject, which needs Component complete.
#include "engine/game_object.h"
