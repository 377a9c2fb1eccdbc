#pragma once

#include <cstdint>

namespace engine {

class Component;
class GameObject;

// A component's life cycle in one place: the stage it is at, and the moves between stages, each
// making its life-cycle call. Main thread only.
//
//   Loose --AddComponent--> Asleep --object active in the hierarchy: Awake--> Awake
//   Awake   --OnEnable--> Enabled --OnDisable--> Awake
//   Enabled --Start, in the next pending-Starts phase--> Running
//   Running --OnDisable--> Idle --OnEnable--> Running
//   Awake   --its destroy requested by the time Awake returns--> Doomed (no OnEnable, no Start)
//   any but Loose --destroyed--> Destroying (OnDisable if live, then OnDestroy if it woke)
//
// Its routines run only while its object is active in the hierarchy: the host is open while the
// object is, and closes (stopping them) when the object becomes inactive or is destroyed;
// SetEnabled(false) leaves them running.
class LifeCycle {
 public:
  enum class Stage : std::uint8_t {
    Loose,       // not on an object: in its constructor, or made without AddComponent
    Asleep,      // on an object that has not been active in the hierarchy since
    Awake,       // Awake has run; not live (disabled, or its object inactive); Start not yet
    Enabled,     // live (OnEnable ran, OnDisable not since); Start pending
    Running,     // live and started: Update and LateUpdate every frame
    Idle,        // started, not live
    Doomed,      // its destroy was requested during its Awake: it goes no further
    Destroying,  // OnDisable and OnDestroy under way or done; no other call follows
  };

  static bool IsLoose(const Component& c);
  // Enabled on an object active in the hierarchy, and told so by OnEnable.
  static bool IsLive(const Component& c);
  static bool NeedsStart(const Component& c);
  static bool Updates(const Component& c);
  // Woke and is not being destroyed: it hears application focus, pause and quit.
  static bool IsAwake(const Component& c);

  // AddComponent: the component joins `owner` and wakes if the object is active.
  static void Attach(Component& c, GameObject& owner);
  // Brings the stage in line with the enabled flag and the object's state (Awake, OnEnable,
  // OnDisable) and opens or closes the routine host. While a scene or template is being built,
  // waking and enabling wait for the build to finish.
  static void Sync(Component& c);
  static void Start(Component& c);
  static void Update(Component& c);
  static void LateUpdate(Component& c);
  // OnDisable if live, routines stopped, OnDestroy if it ever woke; then no call ever again.
  // False when it was on no object or is being destroyed already.
  static bool Destroy(Component& c);

  static void ApplicationFocus(Component& c, bool hasFocus);
  static void ApplicationPause(Component& c, bool paused);
  static void ApplicationQuit(Component& c);
};

}  // namespace engine
