#pragma once

#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2 {

// The host on which plain classes run timed routines: `CoroutineManager::Instance()->Routines()`.
// It lives in the current scene, not across loads: a single-mode load destroys it with every
// routine on it, and the next request makes a new one there.
class CoroutineManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "CoroutineManager";

  // The current host, made on an object of its own when there is none (or it is being
  // destroyed). Null, with an error logged, when no runtime runs.
  static CoroutineManager* Instance();

 protected:
  void Awake() override;

 private:
  static engine::Handle<CoroutineManager>& Current();
};

}  // namespace Plumvale2
