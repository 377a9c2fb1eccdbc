#pragma once

#include "startup/back_key_action.h"

namespace Plumvale2 {

// The phone's back key: a stack of handlers, the top one runs. Whoever opens a popup or screen
// that wants the key pushes a handler and removes it when it closes. Main thread only.
class IBackKeyService {
 public:
  virtual ~IBackKeyService() = default;

  // Pushes a handler on top; after it runs the key is locked for `delay` seconds of real time.
  virtual void RegisterEvent(BackKeyAction action, float delay) = 0;
  // Removes the first equal handler counted from the bottom; nothing when there is none.
  virtual void UnregisterEvent(const BackKeyAction& action) = 0;
  // Runs the top handler unless the key is locked; the handler stays on the stack.
  virtual void ExecuteBackKey() = 0;
};

}  // namespace Plumvale2
