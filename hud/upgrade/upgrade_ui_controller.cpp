/*
 * Drives the upgrade panel from events. An open request builds a pooled button for each active
 * branch plus the grow button, and registers their refreshes in updateUI, which runs when the
 * money or the multiplier changes. Clicks come back through a handle to the view; the controller
 * then checks affordability again, takes the price and only afterwards raises the levels. Branch
 * and grow purchases share treeTransitionRunning, which holds them back from a stage or tier
 * upgrade until the tree's finish callback. The remaining methods use the economy, the wallet and
 * the mediator without testing them, so Init has to succeed first.
 */
#include "hud/upgrade/upgrade_ui_controller.h"

#include <utility>

#include "ads/i_ads_service.h"
#include "audio/i_audio_service.h"
#include "audio/sound_names.h"
#include "economy/branch.h"
#include "economy/credit_placements.h"
#include "economy/economy_statistics.h"
#include "economy/i_game_economy_controller.h"
#include "economy/i_upgradable.h"
#include "economy/money_collector.h"
#include "economy/tree_tier.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/events/quest_action_event.h"
#include "foundation/events/ui_events.h"
#include "foundation/game_services.h"
#include "foundation/i_event_manager.h"
#include "foundation/i_ui_mediator.h"
#include "hud/upgrade/grow_tree_button_ui.h"
#include "hud/upgrade/touch_upgrade_ui.h"
#include "hud/upgrade/upgrade_button_ui.h"
#include "hud/upgrade/upgrade_multiplier_button_ui.h"
#include "hud/upgrade/upgrade_ui.h"
#include "localization/i_localization.h"
#include "quests/branch_quest_goal.h"
#include "quests/quest_act_type.h"
#include "quests/quest_constants.h"
#include "quests/quest_context.h"
#include "storage/i_credits.h"

namespace Plumvale2::GameEconomy::UI::Controllers {

namespace Events = Plumvale2::UIService::Events;
using ::GameEconomy::CreditPlacements;
using Plumvale2::GameQuests::QuestConstants;
using Plumvale2::Utils::CurrencyAbbreviator;
using ServiceLocator::GameServices;

UpgradeUIController::UpgradeUIController(UpgradeUI* view, UpgradeMultiplierButtonUI* multiplier,
                                         TouchUpgradeUI* touchCard)
    : upgradeUI(view), multiplierUI(multiplier), touchUpgradeUI(touchCard) {}

UpgradeUIController::~UpgradeUIController() { Destroy(); }

// A second call after a success does nothing. A call that fails leaves `initialised` false, so it
// can be made again later, and Destroy then has nothing to undo.
void UpgradeUIController::Init() {
  if (initialised) return;
  localization = GameServices::GetService<Plumvale2::Localization::ILocalization>();
  uiMediator = GameServices::GetService<Plumvale2::UIService::IUIMediator>();
  credits = GameServices::GetService<KorvixGames::ICredits>();
  eventManager = GameServices::GetService<KXUnity::Events::IEventManager>();
  gameEconomyController = GameServices::GetService<::GameEconomy::IGameEconomyController>();
  audioService = GameServices::GetService<KxAudioService::IAudioService>();
  adsService = GameServices::GetService<Plumvale2::Ads::IAdsService>();
  // The touch collector is tested along with the services because the code below dereferences it,
  // starting with the CanUpgrade call that seeds the card.
  if (!gameEconomyController || !credits || !uiMediator || !gameEconomyController->TouchCollectController()) {
    engine::Log::Error("UpgradeUIController: the economy, the wallet or the UI mediator is missing; the upgrade panel stays closed");
    return;
  }
  initialised = true;
  currentMultiplierState = State::Single;
  statistics = gameEconomyController->Statistics();
  touchCollectController = gameEconomyController->TouchCollectController();

  // The subscriptions are kept in one vector so that Destroy can drop them all together.
  subscriptions.emplace_back(gameEconomyController->OnChangeCashValue().Add(this, &UpgradeUIController::UpdateUIButtons));
  if (multiplierUI != nullptr)
    subscriptions.emplace_back(multiplierUI->ChangedMultiplierState.Add(this, &UpgradeUIController::OnChangeMultiplierState));
  if (touchUpgradeUI != nullptr) {
    subscriptions.emplace_back(touchUpgradeUI->OnUpgradeClicked.Add(this, &UpgradeUIController::OnTouchUpgradeClicked));
    touchUpgradeUI->CanUpgrade = CanUpgrade(*touchCollectController);
  }
  subscriptions.emplace_back(
      touchCollectController->OnSetEnableNextUpgrade().Add(this, &UpgradeUIController::UpdateTouchUpgradeInteractability));

  // A stage or a tier moves the branches: their buttons stay off until the tree view has rebuilt
  // them. The finish callback is one slot shared with others, so it is chained, and it reaches the
  // panel by a handle.
  const auto startTransition = [this] { treeTransitionRunning = true; };
  // These two reach `this` directly, as their subscriptions belong to this object and go in
  // Destroy. The finish slot below gives back no subscription, hence its handle.
  subscriptions.emplace_back(gameEconomyController->OnUpgradeStage().Add([startTransition](int) { startTransition(); }));
  subscriptions.emplace_back(gameEconomyController->OnUpgradeTier().Add(startTransition));
  auto& finished = gameEconomyController->OnUpgradeTreeFinished();
  // The capture takes the old callback out of the slot before the new closure is assigned to it,
  // so the earlier listener is kept and runs first.
  finished = [previous = std::move(finished), view = engine::Handle<UpgradeUI>(upgradeUI)] {
    if (previous) previous();
    if (auto* panel = view.Get()) panel->Controller().OnTreeTransitionFinished();
  };

  UpdateTouchUpgradeUI();
  CheckAndHideTouchUpgrade();
  // Registered last, so that an open request finds the card and the subscriptions ready. The rank
  // listener is not among them: it exists only while buttons are shown.
  uiMediator->RegisterEventCallback<Events::OpenUpgradeUIEvent>(this, &UpgradeUIController::OpenUpgradeCallback);
  uiMediator->RegisterEventCallback<Events::CloseBottomUIEvent>(this, &UpgradeUIController::CloseBottomCallback);
}

// Also run by the destructor. The flag is cleared first, so an explicit Destroy followed by
// destruction unregisters once. The rank listener is included for a controller that goes while its
// panel is open.
void UpgradeUIController::Destroy() {
  if (!initialised) return;
  initialised = false;
  subscriptions.clear();
  uiMediator->UnRegisterEventCallback<Events::OpenUpgradeUIEvent>(this, &UpgradeUIController::OpenUpgradeCallback);
  uiMediator->UnRegisterEventCallback<Events::CloseBottomUIEvent>(this, &UpgradeUIController::CloseBottomCallback);
  uiMediator->UnRegisterEventCallback<Events::TreeRankUpUIEvent>(this, &UpgradeUIController::TreeRankUpEvent);
  updateUI.Clear();
}

// ---- Prices ----

double UpgradeUIController::Balance() const { return credits->GetCreditValue(ScCreditName); }

// The enumerator's value is the number of levels, so Five asks for the price of 5. Under Max the
// price depends on the balance, so a purchase must read it before any money is taken.
double UpgradeUIController::GetUpgradeCost(::GameEconomy::IUpgradable& item) {
  if (currentMultiplierState == State::Max) return item.GetMaxUpgradeCost(Balance());
  return item.GetUpgradeCostForN(static_cast<int>(currentMultiplierState));
}

// An exact balance is enough: with 50 in the wallet and a price of 50 the purchase goes through
// and leaves 0.
bool UpgradeUIController::CanUpgrade(::GameEconomy::IUpgradable& item) { return Balance() >= GetUpgradeCost(item); }

// A cost of 0 stands for a tree with nothing left to grow. Without localization the caller gets
// the bare abbreviated price, or the text key itself for the grown tree.
std::string UpgradeUIController::GetTreeUpgradeCost() {
  const double cost = gameEconomyController->GetTreeUpgradeCost();
  if (!localization) return cost != 0 ? CurrencyAbbreviator::Abbreviate(cost) : TREE_MAX_LOCALE_KEY;
  if (cost != 0) return localization->GetAndFormat(TREE_UPGRADE_LOCALE_KEY, {CurrencyAbbreviator::Abbreviate(cost)});
  return localization->Get(TREE_MAX_LOCALE_KEY);
}

// On a fully grown tree the cost is 0, so this holds for a balance of zero or more and the button
// stays on. GrowTree then stops at the missing next branch.
bool UpgradeUIController::CanBuyTreeUpgrade() { return Balance() >= gameEconomyController->GetTreeUpgradeCost(); }

// ---- Opening and closing ----

void UpgradeUIController::OpenUpgradeCallback(const Events::OpenUpgradeUIEvent*) {
  // Opened again while open: the buttons shown go back first, or they would be left behind.
  if (upgradeUI->IsOpen()) {
    // Refreshes go before the buttons, so that no refresh is left pointing at a returned button.
    // This also removes the rank listener, which CreateBranchUpgradeButtons registers again.
    ClearButtonRefreshes();
    upgradeUI->DestroyButtons();
  }
  if (touchUpgradeUI != nullptr) touchUpgradeUI->UpdateUpgradeButtonState(CanUpgrade(*touchCollectController));
  // Worked out again at each opening, since the first branch may have become active after Init.
  CheckAndHideTouchUpgrade();
  upgradeUI->OpenUpgradeUI();
  CreateBranchUpgradeButtons();
}

// Only adds buttons, refreshes and the rank listener and removes none, so whoever calls it for a
// panel already showing buttons must clear both first. Buttons built during a tree transition
// start switched off.
void UpgradeUIController::CreateBranchUpgradeButtons() {
  for (const auto& branch : gameEconomyController->GetActiveBranches()) {
    UpgradeButtonUI* button = upgradeUI->CreateBranchUpgradeButton(
        branch->Name(), branch->GetUpgradeButtonPosition(), branch->UpgradeLevel(), GetUpgradeCost(*branch),
        CanUpgrade(*branch) && !treeTransitionRunning);
    // With no button from the pool the branch gets no refresh either, and the loop goes on with
    // the others.
    if (button == nullptr) continue;
    branch->SetUpgradeBranchButton(button);
    // The branch outlives neither the economy nor the button's use: both are dropped at every close.
    const std::weak_ptr<Plumvale2::Tree::Branch> weak = branch;
    const engine::Handle<UpgradeButtonUI> handle(button);
    // `this` is enough here because updateUI is a member and cannot outlive the controller. The
    // branch is held weakly, so a registered refresh does not keep it alive.
    updateUI.Add([this, weak, handle] {
      const auto held = weak.lock();
      if (held && handle) UpdateBranchState(*held, *handle.Get());
    });
    // A pooled button's callback is cleared when it goes back; it still reaches the panel by a handle.
    button->OnUpgradeClickCallback.Add([view = engine::Handle<UpgradeUI>(upgradeUI), weak, handle] {
      const auto held = weak.lock();
      if (!held || !view) return;
      view->Controller().TryUpgradeBranch(*held);
      // The payment comes before the levels rise, so a refresh set off by the money change can
      // still show the old level. This one runs after both. The handle is tested only now because
      // the button may have gone back during the purchase.
      if (handle) view->Controller().UpdateBranchState(*held, *handle.Get());
    });
  }

  growTreeButton = upgradeUI->CreateGrowTreeButton(gameEconomyController->GetCurrentTier()->GetTopBranchPosition(),
                                                   GetTreeUpgradeCost(), CanBuyTreeUpgrade() && !treeTransitionRunning,
                                                   gameEconomyController->GetTreeUpgradeUnlockState(),
                                                   gameEconomyController->GetRankToUnlockNextBranch());
  if (auto* grow = growTreeButton.Get()) {
    grow->OnGrowTreeCallback.Add([view = engine::Handle<UpgradeUI>(upgradeUI)] {
      if (view) view->Controller().GrowTree();
    });
    updateUI.Add(this, &UpgradeUIController::UpdateGrowTreeButtonState);
  }
  // Registered even when no grow button was made; UpdateGrowTreeButtonState tests the handle and
  // then does nothing.
  uiMediator->RegisterEventCallback<Events::TreeRankUpUIEvent>(this, &UpgradeUIController::TreeRankUpEvent);
}

void UpgradeUIController::ClearButtonRefreshes() {
  updateUI.Clear();
  uiMediator->UnRegisterEventCallback<Events::TreeRankUpUIEvent>(this, &UpgradeUIController::TreeRankUpEvent);
}

void UpgradeUIController::RequestCloseInterstitial() {
  if (adsService) adsService->ShowInterstitialVideo(kCloseInterstitialPlacement);
}

// Stops the refreshes only; hiding the panel and returning the buttons is the view's part.
// Clearing can be repeated, which matters as CloseByEvent sends this event and then closes as
// well.
void UpgradeUIController::CloseBottomCallback(const Events::CloseBottomUIEvent*) { ClearButtonRefreshes(); }

void UpgradeUIController::TreeRankUpEvent(const Events::TreeRankUpUIEvent*) { UpdateGrowTreeButtonState(); }

void UpgradeUIController::OnTreeTransitionFinished() {
  // Cleared before the rebuild, because CreateBranchUpgradeButtons reads the flag to decide
  // whether the new buttons are on. A closed panel needs no more than this: its next opening asks
  // for the positions again.
  treeTransitionRunning = false;
  // The branches stand elsewhere now: an open panel builds its buttons again at their new places.
  if (!upgradeUI->IsOpen()) return;
  ClearButtonRefreshes();
  upgradeUI->DestroyButtons();
  CreateBranchUpgradeButtons();
}

// ---- Refreshes ----

void UpgradeUIController::UpdateBranchState(Plumvale2::Tree::Branch& branch, UpgradeButtonUI& button) {
  button.UpdateState(CurrencyAbbreviator::Abbreviate(GetUpgradeCost(branch)), branch.UpgradeLevel(),
                     CanUpgrade(branch) && !treeTransitionRunning);
}

void UpgradeUIController::UpdateGrowTreeButtonState() {
  if (auto* grow = growTreeButton.Get())
    grow->UpdateState(GetTreeUpgradeCost(), CanBuyTreeUpgrade() && !treeTransitionRunning,
                      gameEconomyController->GetTreeUpgradeUnlockState(),
                      gameEconomyController->GetRankToUnlockNextBranch());
}

// The amount passed in is ignored. Prices and states are worked out from Balance(), the same
// figure that a purchase checks.
void UpgradeUIController::UpdateUIButtons(double) {
  updateUI.Invoke();
  if (touchUpgradeUI != nullptr) touchUpgradeUI->UpdateUpgradeButtonState(CanUpgrade(*touchCollectController));
}

// Shows the collector's own value as it comes, without comparing money; OnTouchUpgradeClicked
// still checks the price on a click.
void UpgradeUIController::UpdateTouchUpgradeInteractability(bool value) {
  if (touchUpgradeUI != nullptr) touchUpgradeUI->UpdateUpgradeButtonState(value);
}

void UpgradeUIController::OnChangeMultiplierState(State state) {
  // Stored before the refreshes run, since each of them works out its price from this state.
  currentMultiplierState = state;
  updateUI.Invoke();
  UpdateTouchUpgradeUI();
}

// ---- Branches ----

void UpgradeUIController::TryUpgradeBranch(Plumvale2::Tree::Branch& branch) {
  // Refuses silently. The button is normally off in these cases, but its state may be older than
  // the last change of money.
  if (treeTransitionRunning || !CanUpgrade(branch)) return;
  PlayUpgradeSound();
  BuyBranchUpgrade(branch);
}

// Does no check of its own, so call it through TryUpgradeBranch. The balance is read before the
// payment because UpgradeTillMax needs the sum the Max price was based on: with exactly one
// level's price in hand, a later reading would give 0.
void UpgradeUIController::BuyBranchUpgrade(Plumvale2::Tree::Branch& branch) {
  const double money = Balance();
  const int before = branch.UpgradeLevel();
  credits->AddCredits(ScCreditName, -GetUpgradeCost(branch), CreditPlacements::UpgradeBranch);
  if (currentMultiplierState == State::Max)
    branch.UpgradeTillMax(money);
  else
    branch.UpgradeItem(static_cast<int>(currentMultiplierState));
  // What was granted, not what was asked: at an exact price a Max purchase grants one level that
  // the count of CalculateMaxUpgrades misses.
  const int after = branch.UpgradeLevel();
  SendBranchUpgradeEvent(branch.Name(), after);
  if (statistics)
    statistics->RegisterBranchUpgrade(branch.Name(), ScCreditName, before, after,
                                      gameEconomyController->GetCurrentTierIndex());
}

// The amount is the level reached, not the levels bought: x5 from level 3 sends 8.
void UpgradeUIController::SendBranchUpgradeEvent(const std::string& branchName, int level) {
  SendQuestAction(QuestConstants::GoalUpgrade, branchName, level);
}

// ---- The tree ----

void UpgradeUIController::GrowTree() {
  const auto next = gameEconomyController->GetNextBranch();
  // Checked here, not only by the button's state: a refresh may not have run since the money or
  // the rank changed.
  if (!next || !gameEconomyController->GetTreeUpgradeUnlockState() || !CanBuyTreeUpgrade() || treeTransitionRunning)
    return;
  BuyTreeUpgrade();
  upgradeUI->CloseByEvent();
}

// Needs a next branch, which it dereferences untested; GrowTree has checked that. The branch is
// held from the start, so the quest action and the level go to the same one, and UpgradeTree runs
// last.
void UpgradeUIController::BuyTreeUpgrade() {
  const auto next = gameEconomyController->GetNextBranch();
  credits->AddCredits(ScCreditName, -gameEconomyController->GetTreeUpgradeCost(), CreditPlacements::GrowTree);
  SendTreeUpgradeEvent(next->Name());
  next->UpgradeItem(1);
  gameEconomyController->UpgradeTree();
}

void UpgradeUIController::SendTreeUpgradeEvent(const std::string& branchName) {
  SendQuestAction(QuestConstants::GoalUnlockBranch, branchName, 1);
}

// ---- The touch collector ----

void UpgradeUIController::OnTouchUpgradeClicked() {
  // A click that arrives with too little money switches the button off, which corrects a stale
  // state. A running tree transition does not block this purchase.
  if (!CanUpgrade(*touchCollectController)) {
    if (touchUpgradeUI != nullptr) touchUpgradeUI->UpdateUpgradeButtonState(false);
    return;
  }
  PlayUpgradeSound();
  BuyTouchCollectorUpgrade(*touchCollectController);
  UpdateTouchUpgradeUI();
  gameEconomyController->SendUpgradesAnalytics();
}

void UpgradeUIController::BuyTouchCollectorUpgrade(::GameEconomy::IUpgradable& item) {
  // Read before ProcessCollectorUpgrade takes the price, for the same reason as in
  // BuyBranchUpgrade.
  const double money = Balance();
  gameEconomyController->ProcessCollectorUpgrade(GetUpgradeCost(item));
  if (currentMultiplierState == State::Max)
    item.UpgradeTillMax(money);
  else
    item.UpgradeItem(static_cast<int>(currentMultiplierState));
}

void UpgradeUIController::UpdateTouchUpgradeUI() {
  if (touchUpgradeUI == nullptr || !touchCollectController) return;
  auto& collector = *touchCollectController;
  const int m = collector.MilestoneLevel();
  const auto& milestones = collector.Milestones();
  const int level = collector.UpgradeLevel();
  // The bar runs from the previous milestone to the next. With milestones 10 and 25, index 1 and
  // level 15 it gets 10, 25 and 15; index 0 starts from 0, and index 2 is past the end.
  if (m >= 0 && static_cast<std::size_t>(m) < milestones.size()) {
    const int last = m == 0 ? 0 : milestones[static_cast<std::size_t>(m - 1)];
    touchUpgradeUI->UpdateUpgradeBar(last, milestones[static_cast<std::size_t>(m)], level);
  } else {
    touchUpgradeUI->UpdateUpgradeBar(0, 0, level);  // no milestone left: full
  }
  touchUpgradeUI->UpdateStars(m);
  double capacity = 0, increment = 0;
  // Only a MoneyCollector has a hand capacity; for another kind of item both numbers stay 0.
  if (auto* money = dynamic_cast<::GameEconomy::MoneyCollector*>(&collector)) {
    capacity = money->GetHandCapacityWithoutBonus();
    increment = money->GetCapacityIncrement(currentMultiplierState);
  }
  touchUpgradeUI->UpdateTexts(level, GetUpgradeCost(collector), capacity, increment);
  touchUpgradeUI->UpdateUpgradeButtonState(CanUpgrade(collector));
}

void UpgradeUIController::CheckAndHideTouchUpgrade() {
  if (touchUpgradeUI != nullptr) touchUpgradeUI->isHidden = !gameEconomyController->HasActiveBranch();
}

// ---- Helpers ----

void UpgradeUIController::PlayUpgradeSound() const {
  if (audioService) audioService->PlayAudio(Plumvale2::Audio::SoundNames::SFX_UPGRADE_BUTTON, false, false);
}

void UpgradeUIController::SendQuestAction(const char* goal, const std::string& branchName, double amount) const {
  // Without an event manager no quest hears of the purchase, but the purchase itself stands.
  if (!eventManager) return;
  Quests::Events::QuestActionEvent action;
  action.Act = std::make_shared<const Quests::QuestActType>(QuestConstants::ActUpgrade);
  action.Context = std::make_shared<const Quests::QuestContext>(QuestConstants::ContextTree);
  action.Goal = std::make_shared<const Plumvale2::GameQuests::BranchQuestGoal>(goal, branchName);
  action.Amount = amount;
  eventManager->DispatchEvent(action);
}

}  // namespace Plumvale2::GameEconomy::UI::Controllers
