/*
 * Runs the upgrade panel's opening and closing and owns the pooled buttons shown on the world
 * canvas. Awake creates the controller, which works through this view; the Create methods take
 * copies from the pool, name and fill them, and keep handles to them. Closing sends those copies
 * back, so a button pointer returned from a Create method is good only until DestroyButtons runs.
 * isOpen makes closing a one-time step for each opening.
 */
#include "hud/upgrade/upgrade_ui.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/events/ui_events.h"
#include "foundation/game_services.h"
#include "foundation/i_ui_mediator.h"
#include "hud/upgrade/grow_tree_button_ui.h"
#include "hud/upgrade/touch_upgrade_ui.h"
#include "hud/upgrade/upgrade_button_ui.h"
#include "hud/upgrade/upgrade_multiplier_button_ui.h"
#include "hud/upgrade/upgrade_ui_controller.h"
#include "tree_view/pool/object_pool.h"

namespace Plumvale2::GameEconomy::UI {

using Plumvale2::Tools::ObjectPool::ObjectPool;
using Plumvale2::Utils::CurrencyAbbreviator;

namespace {

// A pooled copy under the holder at a world position with its depth at 0.
engine::GameObject* TakeFromPool(const std::string& templateName, engine::GameObject* holder, engine::Vector3 position) {
  engine::GameObject* go = ObjectPool::GetFromPool(templateName, true);
  if (go == nullptr) return nullptr;
  if (holder != nullptr) go->SetParent(holder);
  // Set after the parent, so the world position holds whatever the holder's own scale and place
  // are.
  go->GetTransform().SetPosition({position.x, position.y, 0});
  return go;
}

}  // namespace

// Constructor and destructor are defined here, where the controller's full type is included,
// because the unique_ptr needs it to delete the controller.
UpgradeUI::UpgradeUI() = default;
UpgradeUI::~UpgradeUI() = default;

void UpgradeUI::Awake() {
  upgradeUIController = std::make_unique<Controllers::UpgradeUIController>(this, upgradeMultiplierButton.Get(),
                                                                           touchUpgradeUI.Get());
  upgradeUIController->Init();
}

void UpgradeUI::Start() {
  // The panel may have been opened before Start runs; hiding it then would leave isOpen true with
  // nothing on screen.
  if (!isOpen)
    if (auto* panel = modal.Get()) panel->SetActive(false);
}

void UpgradeUI::OnDestroy() {
  // The buttons go back to the pool before the controller is torn down.
  DestroyButtons();
  if (upgradeUIController) upgradeUIController->Destroy();
  closeClick.Reset();
}

void UpgradeUI::OpenUpgradeUI() {
  isOpen = true;
  if (auto* button = closeUpgradeUI.Get()) closeClick = button->onClick.Add([this] { CloseByEvent(); });
  // Moves the holder to the last place among its siblings: with 4 children under the parent, the
  // index is 3.
  if (auto* holder = branchUpgradeButtonsHolder.Get(); holder != nullptr && holder->Parent() != nullptr)
    holder->SetSiblingIndex(holder->Parent()->ChildCount() - 1);
  if (auto* panel = modal.Get()) panel->SetActive(true);
}

void UpgradeUI::CloseUpgradeUI() {
  // CloseByEvent can get here twice, once through a listener of the event and once directly. The
  // second call stops here, so the interstitial is requested once.
  if (!isOpen) return;
  isOpen = false;
  upgradeUIController->RequestCloseInterstitial();
  // Cleared before DestroyButtons, so no refresh is left pointing at a copy that is back in the
  // pool.
  upgradeUIController->ClearButtonRefreshes();
  closeClick.Reset();
  if (auto* panel = modal.Get()) panel->SetActive(false);
  DestroyButtons();
}

// Tells the rest of the interface first, then closes the panel itself, so it closes even when
// there is no mediator.
void UpgradeUI::CloseByEvent() {
  if (const auto mediator = ServiceLocator::GameServices::GetService<Plumvale2::UIService::IUIMediator>())
    mediator->DispatchEvent<Plumvale2::UIService::Events::CloseBottomUIEvent>();
  CloseUpgradeUI();
}

UpgradeButtonUI* UpgradeUI::CreateBranchUpgradeButton(const std::string& branchName, engine::Vector3 position,
                                                      int level, double price, bool interactable) {
  engine::GameObject* go = TakeFromPool(upgradeButtonTemplate, branchUpgradeButtonsHolder.Get(), position);
  auto* button = go != nullptr ? go->GetComponent<UpgradeButtonUI>() : nullptr;
  if (button == nullptr) {
    // A copy without the expected component is still returned, or the pool would lose it.
    if (go != nullptr) ObjectPool::SendBackToPool(go);
    engine::Log::Error("UpgradeUI: no upgrade button for branch " + branchName);
    return nullptr;
  }
  // Pooled copies keep their last name, so all three objects are renamed on each use; branch "A"
  // gives "UpgradeButton_A".
  go->SetName("UpgradeButton_" + branchName);
  if (auto* text = button->UpgradeButtonText.Get()) text->gameObject()->SetName("UpgradeButtonPrice_" + branchName);
  if (auto* text = button->InfoButtonText.Get()) text->gameObject()->SetName("UpgradeButtonLevel_" + branchName);
  button->UpdateState(CurrencyAbbreviator::Abbreviate(price), level, interactable);
  branchUpgradeButtons.emplace_back(button);
  return button;
}

GrowTreeButtonUI* UpgradeUI::CreateGrowTreeButton(engine::Vector3 position, const std::string& price,
                                                  bool interactable, bool unlocked, int rankNeeded) {
  engine::GameObject* go = TakeFromPool(growTreeButtonTemplate, branchUpgradeButtonsHolder.Get(), position);
  auto* button = go != nullptr ? go->GetComponent<GrowTreeButtonUI>() : nullptr;
  if (button == nullptr) {
    if (go != nullptr) ObjectPool::SendBackToPool(go);
    engine::Log::Error("UpgradeUI: no grow-tree button");
    return nullptr;
  }
  go->SetName("GrowTreeButton");
  button->UpdateState(price, interactable, unlocked, rankNeeded);
  // Held in a single handle, apart from the list of branch buttons; DestroyButtons empties both.
  growTreeButton = button;
  return button;
}

void UpgradeUI::DestroyButtons() {
  while (!branchUpgradeButtons.empty()) {
    // A handle whose button no longer exists gives null and is simply dropped. Calling this with
    // nothing to return does nothing, so closing and then destroying the panel works.
    if (auto* button = branchUpgradeButtons.back().Get()) ObjectPool::SendBackToPool(button->gameObject());
    branchUpgradeButtons.pop_back();
  }
  if (auto* button = growTreeButton.Get()) ObjectPool::SendBackToPool(button->gameObject());
  growTreeButton.Reset();
}

}  // namespace Plumvale2::GameEconomy::UI
