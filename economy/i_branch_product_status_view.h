#pragma once

#include <string>

namespace Plumvale2::Tree {

// What a branch asks of its status bar (the money cycle, the stock and the fruit on the branch).
// Implemented by a scene component; a branch holds it weakly (engine::Handle).
class IBranchProductStatusView {
 public:
  virtual ~IBranchProductStatusView() = default;

  // The cycle lengths in seconds, the money on the branch, the fruit pictures and the ids of the
  // two wall-clock clocks.
  virtual void Init(float cycleTime, double stock, float fruitCycleTime, const std::string& icon,
                    const std::string& greyIcon, const std::string& moneyClockId, const std::string& fruitClockId) = 0;
  // Whether the branch's next level is affordable.
  virtual void ActivateNextUpgrade(bool enabled) = 0;
  virtual void UpdateTotalProfitStatus(double stock) = 0;
  virtual void UpdateVisualStatus(int fruits, int capacity) = 0;
  // The current money cycle in seconds (shortened during power rain).
  virtual void SetTimeRate(float timeRate) = 0;
};

}  // namespace Plumvale2::Tree
