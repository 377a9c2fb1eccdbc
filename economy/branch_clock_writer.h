#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/subscription.h"
#include "foundation/application_state_relay.h"
#include "foundation/clock_info.h"

namespace Plumvale2::Timer {
class ITimerSystem;
}

namespace Plumvale2::Tree {

class Branch;

// Stores every branch's money clock (Branch::GetClockToStore) on application quit and on every
// focus change, gained or lost, handing all of them to one save: the clock registry writes its
// whole set on every save, so one save per branch would write it once per branch. Branches are
// held weakly. Main thread only.
class BranchClockWriter {
 public:
  // Stores the clocks given (replacing clocks of the same ids) with one save of the clock set.
  using SaveClocks = std::function<void(const std::vector<KorvixGames::Clock::ClockInfo>& clocks)>;

  // A SaveClocks over ITimerSystem::CreateRealWorldClocks: every clock in one save.
  static SaveClocks InOneSave(std::shared_ptr<Timer::ITimerSystem> timerSystem);

  // Given `application`, listens to its quit and focus changes until destroyed.
  BranchClockWriter(KorvixGames::ApplicationStateRelay* application, SaveClocks saveClocks);
  BranchClockWriter(const BranchClockWriter&) = delete;
  BranchClockWriter& operator=(const BranchClockWriter&) = delete;

  void Add(const std::shared_ptr<Branch>& branch);
  // One save with the clock of every branch still alive; nothing without one.
  void WriteClocks();

 private:
  SaveClocks saveClocks;
  std::vector<std::weak_ptr<Branch>> branches;
  engine::Subscription quitting;
  engine::Subscription focusChanged;
};

}  // namespace Plumvale2::Tree
