#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/task.h"
#include "overseers/i_overseer_tree_allocation.h"

namespace Plumvale2::OverseerService::Feedbacks {

// On a visual branch: shows its particle object while the branch's tier has an overseer. At start
// it waits 1 s of game time before the first look, so a branch made on an occupied tier (a
// rebuild, a new launch) lights up after it has grown in.
class OverseerBranchFeedback final : public engine::Component {
 public:
  static constexpr double kStartDelaySeconds = 1;

  // `tierIndex` reads the branch's tier (the visual branch's TierIndex) when it is needed, since
  // the tree binds the branch after making it. Null allocation: the overseer service's of the
  // service locator.
  OverseerBranchFeedback(engine::GameObject* particleSpawner, std::function<int()> tierIndex,
                         std::shared_ptr<IOverseerTreeAllocation> allocation = nullptr);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> ShowAfterDelay(engine::Handle<OverseerBranchFeedback> self, std::stop_token token);
  void OnEquipped(const std::string& overseerId, int tier);
  void OnUnequipped(const std::string& overseerId, int tier);
  void Show(bool show);

  engine::Handle<engine::GameObject> particleSpawner;
  std::function<int()> tierIndex;
  std::shared_ptr<IOverseerTreeAllocation> allocation;
  engine::Subscription equipped, unequipped;
};

}  // namespace Plumvale2::OverseerService::Feedbacks
