/*
 * Turns a touch on the bound view into a payment: the view's callback runs ProcessBranchAction,
 * which raises the event with the amount before the view shows it.
 */
#include "economy/top_branch.h"

#include <utility>

namespace Plumvale2::Tree {

TopBranch::TopBranch(Plumvale2::Tree::TopBranchConfig topBranchConfig, int tierId,
                     LastActiveBranchProfit lastActiveBranchProfit)
    : TopBranchConfig(std::move(topBranchConfig)),
      tierId(tierId),
      lastActiveBranchProfit(std::move(lastActiveBranchProfit)) {}

double TopBranch::GetBranchProfit() {
  if (!TopBranchConfig.MirrorLastBranch) return TopBranchConfig.BaseProfit;
  return lastActiveBranchProfit ? lastActiveBranchProfit(tierId) : 0;
}

// Needs an owning shared_ptr already in place: called from a constructor, weak_from_this() would
// be empty and touches would do nothing.
void TopBranch::BindVisualTop(IBranchView* view) {
  visualTop = view;
  auto* bound = visualTop.Get();
  if (bound == nullptr) return;
  bound->SetOnReceiveTouch([weak = weak_from_this()] {
    if (const auto top = weak.lock()) top->ProcessBranchAction();
  });
}

engine::Vector3 TopBranch::GetTopPosition() const {
  const auto* view = visualTop.Get();
  return view != nullptr ? view->GetUpgradeButtonPosition() : engine::Vector3::Zero();
}

void TopBranch::ProcessBranchAction() {
  const double amount = GetBranchProfit();
  // The negated test also refuses NaN.
  if (!(amount > 0)) return;
  OnProcessTopBranchAction.Invoke(amount);
  if (auto* view = visualTop.Get()) view->TriggerFXCurrencyFeedback(amount);
}

}  // namespace Plumvale2::Tree
