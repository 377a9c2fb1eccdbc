/*
 * Gathers the current clocks of the living branches and passes them as one vector to the save
 * callback. The relay's quit and focus events and direct callers all go through WriteClocks.
 * InOneSave builds the callback that forwards the vector to the timer system, which it keeps alive
 * through its own shared pointer.
 */
#include "economy/branch_clock_writer.h"

#include <stdexcept>
#include <utility>

#include "economy/branch.h"
#include "foundation/i_timer_system.h"

namespace Plumvale2::Tree {

BranchClockWriter::SaveClocks BranchClockWriter::InOneSave(std::shared_ptr<Timer::ITimerSystem> timerSystem) {
  if (!timerSystem) throw std::invalid_argument("BranchClockWriter: the timer system can not be null");
  return [timerSystem = std::move(timerSystem)](const std::vector<KorvixGames::Clock::ClockInfo>& clocks) {
    timerSystem->CreateRealWorldClocks(clocks);
  };
}

BranchClockWriter::BranchClockWriter(KorvixGames::ApplicationStateRelay* application, SaveClocks saveClocks)
    : saveClocks(std::move(saveClocks)) {
  if (!this->saveClocks) throw std::invalid_argument("BranchClockWriter: the save can not be empty");
  // The handlers capture this. Both subscriptions are declared after the callback and the branch
  // list, so they are destroyed first.
  if (application != nullptr) {
    quitting = application->Quitting.Add([this] { WriteClocks(); });
    focusChanged = application->FocusChanged.Add([this](bool) { WriteClocks(); });
  }
}

void BranchClockWriter::Add(const std::shared_ptr<Branch>& branch) {
  if (branch) branches.push_back(branch);
}

void BranchClockWriter::WriteClocks() {
  std::vector<KorvixGames::Clock::ClockInfo> clocks;
  clocks.reserve(branches.size());
  std::erase_if(branches, [](const std::weak_ptr<Branch>& branch) { return branch.expired(); });
  for (const auto& weak : branches)
    if (const auto branch = weak.lock()) clocks.push_back(branch->GetClockToStore());
  if (!clocks.empty()) saveClocks(clocks);
}

}  // namespace Plumvale2::Tree
