#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/upgrade_multiplier_state.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "foundation/i_ui_controller.h"

namespace GameEconomy {
class IGameEconomyController;
class IUpgradable;
}  // namespace GameEconomy
namespace GameEconomy::Analytics {
class EconomyStatistics;
}
namespace KorvixGames {
class ICredits;
}
namespace KXUnity::Events {
class IEventManager;
}
namespace KxAudioService {
class IAudioService;
}
namespace Plumvale2::Ads {
class IAdsService;
}
namespace Plumvale2::Localization {
class ILocalization;
}
namespace Plumvale2::Tree {
class Branch;
}
namespace Plumvale2::UIService {
class IUIMediator;
namespace Events {
class OpenUpgradeUIEvent;
class CloseBottomUIEvent;
class TreeRankUpUIEvent;
}  // namespace Events
}  // namespace Plumvale2::UIService

namespace Plumvale2::GameEconomy::UI {
class UpgradeUI;
class UpgradeButtonUI;
class UpgradeMultiplierButtonUI;
class TouchUpgradeUI;
class GrowTreeButtonUI;
}  // namespace Plumvale2::GameEconomy::UI

namespace Plumvale2::GameEconomy::UI::Controllers {

// What the upgrade panel does: prices and affordability of the chosen quantity, the buttons
// built on each opening, purchases (money first, then the levels, with the quest action and the
// statistics), the tree's growth, the touch collector, and the refreshes on every money change.
// Main thread only.
//
// Services, looked up at Init: IGameEconomyController, ICredits and IUIMediator are needed (Init
// logs an error and does nothing without one); ILocalization, IEventManager, IAudioService and
// IAdsService are used when present.
class UpgradeUIController final : public Plumvale2::UIService::IUIController {
 public:
  using State = ::GameEconomy::UpgradeMultiplierState;

  static constexpr const char* ScCreditName = "SC";
  static constexpr const char* TREE_UPGRADE_LOCALE_KEY = "upgrade_grow_bt";
  // The original showed the ×5 label ("upgrade_max_bt_02") on a fully grown tree.
  static constexpr const char* TREE_MAX_LOCALE_KEY = "upgrade_tree_grown_bt";
  static constexpr const char* kCloseInterstitialPlacement = "close_upgrade_screen";

  UpgradeUIController(UpgradeUI* view, UpgradeMultiplierButtonUI* multiplier, TouchUpgradeUI* touchCard);
  ~UpgradeUIController() override;
  UpgradeUIController(const UpgradeUIController&) = delete;
  UpgradeUIController& operator=(const UpgradeUIController&) = delete;

  void Init() override;
  void Destroy() override;

  bool CanUpgrade(::GameEconomy::IUpgradable& item);
  double GetUpgradeCost(::GameEconomy::IUpgradable& item);
  std::string GetTreeUpgradeCost();
  bool CanBuyTreeUpgrade();

  void CreateBranchUpgradeButtons();
  void TryUpgradeBranch(Plumvale2::Tree::Branch& branch);
  void BuyBranchUpgrade(Plumvale2::Tree::Branch& branch);
  void SendBranchUpgradeEvent(const std::string& branchName, int level);
  // Pays and activates the next branch only when there is one, the player's rank unlocks it and
  // the money covers it; otherwise takes nothing and leaves the panel open.
  void GrowTree();
  void BuyTreeUpgrade();
  void SendTreeUpgradeEvent(const std::string& branchName);

  void OnTouchUpgradeClicked();
  void BuyTouchCollectorUpgrade(::GameEconomy::IUpgradable& item);
  void UpdateTouchUpgradeUI();
  void CheckAndHideTouchUpgrade();

  void UpdateBranchState(Plumvale2::Tree::Branch& branch, UpgradeButtonUI& button);
  void UpdateGrowTreeButtonState();
  void UpdateUIButtons(double money);
  void UpdateTouchUpgradeInteractability(bool value);
  void OnChangeMultiplierState(State state);

  // Drops every refresh of the shown buttons and the rank listener: every close does it.
  void ClearButtonRefreshes();
  // The interstitial every close asks for.
  void RequestCloseInterstitial();
  // A stage or tier transition of the tree is running: the buttons are off until the tree view
  // reports it finished (the economy's OnUpgradeTreeFinished).
  bool TreeTransitionRunning() const { return treeTransitionRunning; }
  void OnTreeTransitionFinished();

  State CurrentMultiplierState() const { return currentMultiplierState; }
  // Refreshes now registered (one per shown branch button, one for the grow button).
  std::size_t RefreshCount() const { return updateUI.Count(); }

  // Listeners on the UI mediator.
  void OpenUpgradeCallback(const Plumvale2::UIService::Events::OpenUpgradeUIEvent* event);
  void CloseBottomCallback(const Plumvale2::UIService::Events::CloseBottomUIEvent* event);
  void TreeRankUpEvent(const Plumvale2::UIService::Events::TreeRankUpUIEvent* event);

 private:
  double Balance() const;
  void PlayUpgradeSound() const;
  void SendQuestAction(const char* goal, const std::string& branchName, double amount) const;

  engine::Event<> updateUI;
  UpgradeUI* upgradeUI;
  UpgradeMultiplierButtonUI* multiplierUI;
  TouchUpgradeUI* touchUpgradeUI;
  std::shared_ptr<Plumvale2::Localization::ILocalization> localization;
  std::shared_ptr<Plumvale2::UIService::IUIMediator> uiMediator;
  std::shared_ptr<::GameEconomy::IGameEconomyController> gameEconomyController;
  std::shared_ptr<KXUnity::Events::IEventManager> eventManager;
  std::shared_ptr<KorvixGames::ICredits> credits;
  std::shared_ptr<KxAudioService::IAudioService> audioService;
  std::shared_ptr<Plumvale2::Ads::IAdsService> adsService;
  std::shared_ptr<::GameEconomy::Analytics::EconomyStatistics> statistics;
  State currentMultiplierState = State::Single;
  std::shared_ptr<::GameEconomy::IUpgradable> touchCollectController;
  engine::Handle<GrowTreeButtonUI> growTreeButton;
  bool initialised = false;
  bool treeTransitionRunning = false;
  std::vector<engine::Subscription> subscriptions;
};

}  // namespace Plumvale2::GameEconomy::UI::Controllers
