#pragma once

#include <vector>

#include "engine/handle.h"
#include "startup/back_key_entry.h"
#include "startup/i_back_key_service.h"

namespace Plumvale2 {

class BackKeyComponent;

// The back-key stack. Its constructor puts a BackKeyComponent on a new object kept across scene
// loads, which feeds it the key, and installs the root handler (0.5 s) that is never removed.
class BackKeyService final : public IBackKeyService {
 public:
  static constexpr float kRootDelay = 0.5f;

  explicit BackKeyService(BackKeyAction rootAction);
  ~BackKeyService() override;
  BackKeyService(const BackKeyService&) = delete;
  BackKeyService& operator=(const BackKeyService&) = delete;

  void RegisterEvent(BackKeyAction action, float delay) override;
  void UnregisterEvent(const BackKeyAction& action) override;
  // The lock starts before the handler runs, so a handler that throws still locks the key.
  void ExecuteBackKey() override;

  // False while locked.
  bool CanExecute() const;
  std::size_t Count() const { return registeredActions.size(); }

 private:
  std::vector<BackKeyEntry> registeredActions;
  // Real time (Time::RealtimeSinceStartup) at which the lock ends; a past or present value
  // means unlocked, so a delay of 0 leaves the key free at once.
  double lockedUntil = -1;
  engine::Handle<BackKeyComponent> component;
};

}  // namespace Plumvale2
