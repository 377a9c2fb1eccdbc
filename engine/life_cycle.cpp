/*
 * Moves a component from stage to stage and makes the callback that belongs to each move.
 * Attaching leads into Sync, which compares the stage with the enabled flag and the object's
 * state; the frame calls act only on components at the right stage. The stage is changed before
 * its callback runs, so calls that come back in from a callback see the new stage and do not
 * repeat the move.
 */
#include "engine/life_cycle.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace engine {
namespace {

using Stage = LifeCycle::Stage;

// A pending destroy on any ancestor counts too, not just one on the component or its own object.
bool DestroyPending(const Component& c) {
  if (c.IsDestroyPending()) return true;
  for (const GameObject* go = c.gameObject(); go != nullptr; go = go->Parent())
    if (go->IsDestroyPending()) return true;
  return false;
}

}  // namespace

bool LifeCycle::IsLoose(const Component& c) { return c.stage_ == Stage::Loose; }
bool LifeCycle::IsLive(const Component& c) { return c.stage_ == Stage::Enabled || c.stage_ == Stage::Running; }
bool LifeCycle::NeedsStart(const Component& c) { return c.stage_ == Stage::Enabled; }
bool LifeCycle::Updates(const Component& c) { return c.stage_ == Stage::Running; }
bool LifeCycle::IsAwake(const Component& c) {
  return c.stage_ != Stage::Loose && c.stage_ != Stage::Asleep && c.stage_ != Stage::Destroying;
}

// Owner and stage must be set before Sync, which does nothing without an owner and wakes only a
// component that is Asleep.
void LifeCycle::Attach(Component& c, GameObject& owner) {
  c.gameObject_ = &owner;
  c.stage_ = Stage::Asleep;
  Sync(c);
}

void LifeCycle::Sync(Component& c) {
  GameObject* owner = c.gameObject_;
  if (owner == nullptr || c.stage_ == Stage::Destroying) return;
  // Opened before Awake, which may start routines; closed after OnDisable, which may use them.
  if (owner->IsLiveInHierarchy()) c.routines_.SetOpen(true);
  auto shouldBeLive = [&] { return c.enabled_ && owner->IsLiveInHierarchy(); };
  const bool wake = c.stage_ == Stage::Asleep && owner->IsLiveInHierarchy();
  const bool enable = (c.stage_ == Stage::Awake || c.stage_ == Stage::Idle) && shouldBeLive();
  Runtime* runtime = Runtime::Current();
  // Returns with the stage unchanged, so a later Sync can still make the move. Disabling is not
  // held back, and with no current runtime nothing is deferred.
  if ((wake || enable) && runtime != nullptr && runtime->WakeSuspended()) {
    runtime->DeferWake(owner);
    return;
  }
  if (wake) {
    c.stage_ = Stage::Awake;
    detail::RunGuarded([&c] { c.Awake(); });
    // The stage is tested again because Awake may itself have led to an enable or a destroy.
    // Doomed matches neither branch below, so OnEnable is skipped.
    if (c.stage_ == Stage::Awake && DestroyPending(c)) c.stage_ = Stage::Doomed;
  }
  // Each callback may change the flags again (its own calls sync again), so test afresh.
  if ((c.stage_ == Stage::Awake || c.stage_ == Stage::Idle) && shouldBeLive()) {
    // Idle means Start has already run, so the component resumes as Running. One disabled before
    // its Start went back to Awake, becomes Enabled again here and still gets its single Start.
    c.stage_ = c.stage_ == Stage::Idle ? Stage::Running : Stage::Enabled;
    detail::RunGuarded([&c] { c.OnEnable(); });
  } else if (IsLive(c) && !shouldBeLive()) {
    c.stage_ = c.stage_ == Stage::Running ? Stage::Idle : Stage::Awake;
    detail::RunGuarded([&c] { c.OnDisable(); });
  }
  if (!owner->IsLiveInHierarchy()) c.routines_.SetOpen(false);
}

void LifeCycle::Start(Component& c) {
  if (c.stage_ != Stage::Enabled) return;
  c.stage_ = Stage::Running;
  detail::RunGuarded([&c] { c.Start(); });
}

void LifeCycle::Update(Component& c) {
  if (c.stage_ == Stage::Running) detail::RunGuarded([&c] { c.Update(); });
}

void LifeCycle::LateUpdate(Component& c) {
  if (c.stage_ == Stage::Running) detail::RunGuarded([&c] { c.LateUpdate(); });
}

// Both flags are read before the stage is overwritten, as they decide which callbacks are owed: an
// Idle component gets OnDestroy but no second OnDisable. Setting Destroying first makes any Sync
// or Destroy from those callbacks return at once.
bool LifeCycle::Destroy(Component& c) {
  if (c.stage_ == Stage::Loose || c.stage_ == Stage::Destroying) return false;
  const bool woke = c.stage_ != Stage::Asleep;
  const bool live = IsLive(c);
  c.stage_ = Stage::Destroying;
  if (live) detail::RunGuarded([&c] { c.OnDisable(); });
  c.routines_.SetOpen(false);
  if (woke) detail::RunGuarded([&c] { c.OnDestroy(); });
  return true;
}

void LifeCycle::ApplicationFocus(Component& c, bool hasFocus) {
  if (IsAwake(c)) detail::RunGuarded([&c, hasFocus] { c.OnApplicationFocus(hasFocus); });
}

void LifeCycle::ApplicationPause(Component& c, bool paused) {
  if (IsAwake(c)) detail::RunGuarded([&c, paused] { c.OnApplicationPause(paused); });
}

void LifeCycle::ApplicationQuit(Component& c) {
  if (IsAwake(c)) detail::RunGuarded([&c] { c.OnApplicationQuit(); });
}

}  // namespace engine
