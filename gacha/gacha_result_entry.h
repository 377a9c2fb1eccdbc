#pragma once

namespace GachaSystem {

class GachaResultGroup;

// One prize of a box. The picked entry's hook runs with its group; the base does nothing, and
// the game derives entries that grant something.
class GachaResultEntry {
 public:
  virtual ~GachaResultEntry() = default;

  virtual void ExecuteResult(const GachaResultGroup& resultGroup);
};

}  // namespace GachaSystem
