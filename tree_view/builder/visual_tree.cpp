/*
 * Builds and grows the visible tree from the economy's tiers, stages, trunks and branches. Start
 * wires the controller, the growth event, the pool and the status bar holder, then builds the
 * active tiers through InstantiateTier, which runs InstantiateByLevel once per level and ends with
 * InstantiateTreeTop. treeTopPosition is the thread through all of it: each root or trunk piece is
 * placed there and moves it to its own joint, so the calls must come from the bottom up. The maps
 * of handles remember what stands, so later growth can extend it and ClearTree can remove it.
 */
#include "tree_view/builder/visual_tree.h"

#include <string>

#include "economy/branch.h"
#include "economy/i_branch_product_status_view.h"
#include "economy/i_game_economy_controller.h"
#include "economy/top_branch.h"
#include "economy/tree_tier.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "foundation/game_services.h"
#include "startup/plumvale_ui.h"
#include "tree_view/builder/tree_base_position.h"
#include "tree_view/builder/visual_tree_controller.h"
#include "tree_view/builder/visual_trunk.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/views/visual_branch.h"
#include "tree_view/views/visual_tree_top.h"

namespace Plumvale2::Tree {
namespace {

constexpr const char* kTag = "VisualTree: ";

// Creates the template under the parent, then moves it to the given position, which is not
// relative to that parent; branches are placed with SetLocalPosition instead. Returns null after
// logging when the template is unknown, so callers must test the result.
engine::GameObject* Instantiate(const std::string& templateName, engine::GameObject* parent, engine::Vector3 position) {
  engine::GameObject* go = engine::Templates::Instantiate(templateName, parent);
  if (go == nullptr) {
    engine::Log::Error(std::string(kTag) + "no template \"" + templateName + "\"");
    return nullptr;
  }
  go->GetTransform().SetPosition(position);
  return go;
}

void DestroyObject(engine::GameObject* go) {
  if (go != nullptr) engine::Object::Destroy(go);
}

}  // namespace

VisualTree::VisualTree(std::shared_ptr<::GameEconomy::IGameEconomyController> economy)
    : gameEconomyController(std::move(economy)) {}

void VisualTree::Start() {
  if (!gameEconomyController)
    gameEconomyController = ServiceLocator::GameServices::GetService<::GameEconomy::IGameEconomyController>();
  if (!gameEconomyController) {
    engine::Log::Error(std::string(kTag) + "no IGameEconomyController; the tree stays empty");
    return;
  }
  if (auto* controller = visualTreeController.Get())
    controller->Setup(cameraScroller.Get(), this, gameEconomyController);
  roots.clear();
  treeTop.clear();
  trunksPerTier.clear();
  // The callback holds a handle and not a bare pointer, so a call that comes after the tree is
  // gone does nothing.
  upgradeTree = gameEconomyController->OnUpgradeTree().Add([self = engine::Handle<VisualTree>(this)] {
    if (auto* tree = self.Get()) tree->UpgradeTree();
  });
  Tools::ObjectPool::ObjectPool::InitPool();
  // The holder has to exist before InstantiateTree, because a branch gets its bar only while it is
  // built. Without a canvas the tree still grows, and its branches are bound with a null status
  // view.
  if (const PlumvaleUI* ui = PlumvaleUi.Get(); ui != nullptr && ui->WorldSpaceCanvas() != nullptr) {
    engine::GameObject* holder = engine::GameObject::Create(kStatusBarHolder, ui->WorldSpaceCanvas()->gameObject());
    holder->GetTransform().SetPosition({0, 0, 0});
    treeProductionStatusUI = holder;
  } else {
    engine::Log::Error(std::string(kTag) + "no world canvas; the branches get no status bar");
  }
  InstantiateTree();
}

void VisualTree::OnDestroy() {
  // The economy outlives the scene: nothing it raises may reach a freed tree.
  upgradeTree.Reset();
}

// Compares addresses, so the tier must be the very object the economy holds; an equal copy gives
// -1.
int VisualTree::GetTreeTierIndex(const ::GameEconomy::IGameEconomyController& economy, const TreeTier* tier) {
  const auto tiers = economy.GetActiveTiers();
  for (std::size_t i = 0; i < tiers.size(); ++i)
    if (tiers[i].get() == tier) return static_cast<int>(i);
  return -1;
}

engine::Vector3 VisualTree::BasePosition() const {
  const auto* base = gameObject()->GetComponent<TreeBasePosition>();
  return base != nullptr ? base->TreeBasePositionOffset : engine::Vector3{0, 0, 0};
}

void VisualTree::InstantiateTree() {
  if (!gameEconomyController) return;
  // The order matters: a tier other than the first takes its starting point from the top of the
  // tier built just before it.
  for (const auto& tier : gameEconomyController->GetActiveTiers()) InstantiateTier(tier);
}

void VisualTree::InstantiateTier(const std::shared_ptr<TreeTier>& tier) {
  // The test guards the indexing below, which needs at least one stage.
  if (tier->Stages.empty()) return;
  const TierStage& stage = tier->Stages[tier->CurrentStage];
  // Only the first tier's root stands on the base position. Other roots are left to
  // InstantiateByLevel, which finds none recorded and puts one at the end of the tier below.
  if (tier->IsFirstTier) {
    if (engine::GameObject* root = Instantiate(stage.RootPrefab, gameObject(), BasePosition())) {
      auto* piece = root->GetComponent<VisualTrunk>();
      roots[tier.get()] = piece;
      treeTopPosition = piece != nullptr ? piece->ConnectionPoint() : root->GetTransform().Position();
    }
  }
  // Both ends are included: a stage at level 2 takes three passes, for levels 0, 1 and 2.
  for (int level = 0; level <= stage.Level; ++level) InstantiateByLevel(tier, level, false, tier->CurrentStage);
  InstantiateTreeTop(tier);
}

// Adds what appears at exactly this level and nothing from lower ones, so a full build calls it
// for each level in rising order. Calling it twice for one level would create the same pieces
// twice. stageId selects the branches' level and template, while the trunks come from the tier's
// current stage; the callers here pass that same stage for both.
void VisualTree::InstantiateByLevel(const std::shared_ptr<TreeTier>& tier, int level, bool shouldAnimate, int stageId) {
  const TierStage& stage = tier->Stages[tier->CurrentStage];
  // When building moves on to another tier, the start point jumps to the previous top's connection
  // point, or to the top itself if it has none. This has to happen before currentTreeTier is
  // overwritten, since that is how the previous tier is found.
  if (currentTreeTier != nullptr && currentTreeTier != tier.get()) {
    if (const VisualTreeTop* previous = TreeTop(currentTreeTier)) {
      const engine::GameObject* point = previous->connectionPosition.Get();
      treeTopPosition = point != nullptr ? point->GetTransform().Position() : previous->gameObject()->GetTransform().Position();
    }
  }
  currentTreeTier = tier.get();
  if (Root(tier.get()) == nullptr) {
    if (engine::GameObject* root = Instantiate(stage.RootPrefab, gameObject(), treeTopPosition)) {
      auto* piece = root->GetComponent<VisualTrunk>();
      roots[tier.get()] = piece;
      if (piece != nullptr) treeTopPosition = piece->ConnectionPoint();
    }
  }
  VisualTrunk* root = Root(tier.get());
  if (root == nullptr) return;
  auto& record = trunksPerTier[tier.get()];
  const int tierIndex = GetTreeTierIndex(*gameEconomyController, tier.get());

  // Each pass visits all trunks, not just the new ones, because a branch may appear later than its
  // trunk. With a trunk at level 1 and its branch at level 2, pass 1 records the piece and pass 2
  // finds it again and hangs the branch on it.
  for (const Trunk& trunk : stage.Trunks) {
    if (trunk.Level == level) {
      if (engine::GameObject* go = Instantiate(trunk.TrunkPrefab, root->gameObject(), treeTopPosition)) {
        auto* piece = go->GetComponent<VisualTrunk>();
        if (piece == nullptr) {
          engine::Log::Error(std::string(kTag) + "template \"" + trunk.TrunkPrefab + "\" has no VisualTrunk");
          DestroyObject(go);
        } else {
          if (shouldAnimate)
            piece->PlayInAnimation();
          else
            piece->PlayIdleAnimation();
          // The key is the address of the stage's own Trunk, so a later pass finds the piece only
          // while stage.Trunks keeps its elements where they are.
          record.visualTrunks[&trunk] = piece;
          treeTopPosition = piece->ConnectionPoint();
        }
      }
    }
    // Looked up after the creation above, so branches of the same level as their trunk find the
    // piece just made.
    const auto found = record.visualTrunks.find(&trunk);
    VisualTrunk* piece = found != record.visualTrunks.end() ? found->second.Get() : nullptr;
    for (std::size_t i = 0; i < trunk.Branches.size(); ++i) {
      const auto& branch = trunk.Branches[i];
      if (branch->GetBranchLevel(stageId) != level) continue;
      if (piece == nullptr) {
        engine::Log::Error(std::string(kTag) + "branch " + branch->Name() + " comes before its trunk \"" +
                           trunk.TrunkPrefab + "\"; left out");
        continue;
      }
      // The branch's index in the trunk is also the index of its place. With three places, indexes
      // 0 to 2 fit and the fourth branch is logged and skipped, while the rest of the tree goes
      // on.
      if (i >= piece->branchsPositions.size()) {
        engine::Log::Error(std::string(kTag) + "trunk \"" + trunk.TrunkPrefab + "\" has " +
                           std::to_string(piece->branchsPositions.size()) + " branch places; branch " + branch->Name() +
                           " (number " + std::to_string(i + 1) + ") is left out");
        continue;
      }
      engine::GameObject* go = engine::Templates::Instantiate(branch->GetBranchPrefab(stageId), piece->gameObject());
      auto* view = go != nullptr ? go->GetComponent<VisualBranch>() : nullptr;
      if (view == nullptr) {
        engine::Log::Error(std::string(kTag) + "template \"" + branch->GetBranchPrefab(stageId) +
                           "\" is missing or shows no branch");
        DestroyObject(go);
        continue;
      }
      // Places are relative to the piece, hence the local position. It is set before the bar is
      // created, because the bar takes its position from the branch view.
      go->GetTransform().SetLocalPosition(piece->branchsPositions[i]);
      view->ProfitFeedbackPrefab = branch->ProfitFeedbackPrefab();
      view->TierIndex = tierIndex;
      engine::GameObject* bar = nullptr;
      if (engine::GameObject* holder = treeProductionStatusUI.Get())
        bar = Instantiate(branch->StatusBarPrefab(), holder, view->GetUpgradeButtonPosition());
      if (shouldAnimate)
        view->PlayInAnimation();
      else
        view->PlayIdleAnimation();
      // Both lists grow together, with an empty entry when there is no bar, so index i names a
      // branch and its own bar. The bar hangs under the canvas holder and would not go down with
      // the branch, so ClearTree needs this pairing.
      piece->Branchs.emplace_back(view);
      piece->StatusBars.emplace_back(bar);
      branch->BindVisualBranch(view, bar != nullptr ? bar->GetComponent<IBranchProductStatusView>() : nullptr);
    }
  }
}

void VisualTree::InstantiateTreeTop(const std::shared_ptr<TreeTier>& tier) {
  // A top that already stands is kept and sent to the new end. A new one is made only after
  // ClearTree or for a tier shown for the first time.
  if (VisualTreeTop* top = TreeTop(tier.get())) {
    top->AnimateTreeTop(treeTopPosition);
    return;
  }
  VisualTrunk* root = Root(tier.get());
  const auto& topBranch = tier->Stages[tier->CurrentStage].topBranch;
  if (root == nullptr || !topBranch) return;
  engine::GameObject* go = engine::Templates::Instantiate(topBranch->TreeTopPrefab(), root->gameObject());
  auto* top = go != nullptr ? go->GetComponent<VisualTreeTop>() : nullptr;
  if (top == nullptr) {
    engine::Log::Error(std::string(kTag) + "template \"" + topBranch->TreeTopPrefab() + "\" is missing or shows no tree top");
    DestroyObject(go);
    return;
  }
  top->SetTierIndex(GetTreeTierIndex(*gameEconomyController, tier.get()));
  top->SetupOverseer();
  top->ProfitFeedbackPrefab = topBranch->ProfitFeedbackPrefab();
  topBranch->BindVisualTop(top);
  go->GetTransform().SetPosition(treeTopPosition);
  treeTop[tier.get()] = top;
}

// This check is only for the economy's event. The controller calls GrowCurrentTier directly,
// because its own transition still counts as pending while it rebuilds and would be turned away
// here.
void VisualTree::UpgradeTree() {
  if (const VisualTreeController* controller = visualTreeController.Get();
      controller != nullptr && controller->IsTransitionPending())
    return;
  GrowCurrentTier();
}

void VisualTree::GrowCurrentTier() {
  if (!gameEconomyController) return;
  const auto tier = gameEconomyController->GetCurrentTier();
  if (!tier || tier->Stages.empty()) return;
  const int level = tier->Stages[tier->CurrentStage].Level;
  // A grow during a tier transition's wait leaves the new tier more than one level to show.
  const int from = Root(tier.get()) == nullptr ? 0 : level;
  // A standing tier at level 2 runs only pass 2; one without a root runs 0, 1 and 2. The start is
  // fixed before the loop because the first pass creates the root.
  for (int l = from; l <= level; ++l) InstantiateByLevel(tier, l, true, tier->CurrentStage);
  InstantiateTreeTop(tier);
}

// Goes from the leaves inward: branches and bars, then their pieces, then tops and roots. The
// status bar holder stays, since only Start creates it and the next build hangs new bars on it.
void VisualTree::ClearTree() {
  for (auto& [tier, record] : trunksPerTier) {
    for (auto& [trunk, handle] : record.visualTrunks) {
      VisualTrunk* piece = handle.Get();
      if (piece == nullptr) continue;
      for (std::size_t i = 0; i < piece->Branchs.size(); ++i) {
        if (VisualBranch* view = piece->Branchs[i].Get()) {
          // The callback runs while the view still exists, before its fruit is returned and its
          // object destroyed.
          if (view->OnClearTree) view->OnClearTree();
          // Fruit in the slots are pool copies: they go back, not down with the branch.
          view->ReturnProductsToPool();
          DestroyObject(view->gameObject());
        }
        if (i < piece->StatusBars.size()) DestroyObject(piece->StatusBars[i].Get());
      }
      piece->Branchs.clear();
      piece->StatusBars.clear();
      DestroyObject(piece->gameObject());
    }
    record.visualTrunks.clear();
  }
  for (auto& [tier, top] : treeTop)
    if (VisualTreeTop* view = top.Get()) DestroyObject(view->gameObject());
  for (auto& [tier, root] : roots)
    if (VisualTrunk* piece = root.Get()) DestroyObject(piece->gameObject());
  trunksPerTier.clear();
  roots.clear();
  treeTop.clear();
  // With no previous tier, the next build skips the jump to an older top; the first tier's root
  // sets treeTopPosition anew.
  currentTreeTier = nullptr;
}

// Null means either that no root was recorded or that the recorded one has since been destroyed;
// GrowCurrentTier then shows the tier from level 0.
VisualTrunk* VisualTree::Root(const TreeTier* tier) const {
  const auto found = roots.find(tier);
  return found != roots.end() ? found->second.Get() : nullptr;
}

VisualTreeTop* VisualTree::TreeTop(const TreeTier* tier) const {
  const auto found = treeTop.find(tier);
  return found != treeTop.end() ? found->second.Get() : nullptr;
}

std::vector<VisualTrunk*> VisualTree::Pieces(const TreeTier* tier) const {
  std::vector<VisualTrunk*> pieces;
  const auto found = trunksPerTier.find(tier);
  if (found == trunksPerTier.end()) return pieces;
  // Pieces destroyed since they were recorded are left out, so the result can be shorter than the
  // record.
  for (const auto& [trunk, handle] : found->second.visualTrunks)
    if (VisualTrunk* piece = handle.Get()) pieces.push_back(piece);
  return pieces;
}

}  // namespace Plumvale2::Tree
