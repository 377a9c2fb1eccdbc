#pragma once

#include <functional>
#include <memory>
#include <string>

#include "economy/i_branch.h"
#include "economy/top_branch_config.h"
#include "engine/event.h"
#include "engine/owned_event.h"
#include "engine/handle.h"
#include "engine/vector.h"

namespace Plumvale2::Tree {

// The tree top of one stage: it holds no money and pays on every touch, either its fixed
// BaseProfit or, when mirroring, the current profit per cycle of its tier's last active branch.
// Keep it in a std::shared_ptr: the touch action it hands to its view holds it weakly.
// Main thread only.
class TopBranch final : public IBranch, public std::enable_shared_from_this<TopBranch> {
 public:
  // The profit per cycle of the last active branch of a tier's current stage; 0 without one.
  using LastActiveBranchProfit = std::function<double(int tierIndex)>;

  // An empty lookup makes a mirroring top pay nothing.
  TopBranch(Plumvale2::Tree::TopBranchConfig topBranchConfig, int tierId,
            LastActiveBranchProfit lastActiveBranchProfit = {});

  const Plumvale2::Tree::TopBranchConfig TopBranchConfig;
  const int tierId;

  // IBranch; a tree top never raises OnProcessBranchAction and binds no status bar.
  engine::EventView<Branch&>& OnProcessBranchAction() override { return onProcessBranchAction; }
  bool IsActive() const override { return isActive; }
  void SetIsActive(bool active) override { isActive = active; }
  float TimeRate() const override { return 0; }
  engine::Handle<IBranchView> VisualBranch() const override { return visualTop; }
  void SetVisualBranch(engine::Handle<IBranchView> view) override { visualTop = view; }
  const std::string& ProfitFeedbackPrefab() const override { return TopBranchConfig.ProfitFeedBackPrefab; }
  double GetBranchProfit() override;
  void BindVisualBranch(IBranchView*, IBranchProductStatusView*) override {}

  const std::string& TreeTopPrefab() const { return TopBranchConfig.TreeTopPrefab; }
  // Keeps the view (weakly) and hands it the touch action.
  void BindVisualTop(IBranchView* view);
  // The view's upgrade-button anchor; zero without a view.
  engine::Vector3 GetTopPosition() const;
  // Pays GetBranchProfit() through OnProcessTopBranchAction and shows it, when it is above 0.
  void ProcessBranchAction();

  // The amount a touch paid.
  engine::OwnedEvent<TopBranch, double> OnProcessTopBranchAction;

 private:
  LastActiveBranchProfit lastActiveBranchProfit;
  bool isActive = false;
  engine::Event<Branch&> onProcessBranchAction;
  engine::Handle<IBranchView> visualTop;
};

}  // namespace Plumvale2::Tree
