/*
 * Links the top bar to the game's services: view events and service events come in, and calls to
 * the view or scene loads go out. Init looks up each service and subscribes, and a service that is
 * not found costs the bar only the part that needs it. Money and survey visibility are also pushed
 * once during Init, because changes made before it raise no event here. Destroy undoes the
 * subscriptions and the mediator registrations, both of which point at this object. The survey
 * manager is shared with the scenes opened from here, so it can live longer than the bar.
 */
#include "hud/bars/top_hud_controller.h"

#include <algorithm>
#include <utility>

#include "economy/branch.h"
#include "economy/i_game_economy_controller.h"
#include "engine/scene_manager.h"
#include "features/survey/survey_manager.h"
#include "features/survey/survey_popup_arguments.h"
#include "features/survey/survey_web_view_args.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/game_services.h"
#include "foundation/i_ui_mediator.h"
#include "hud/bars/service_lookup.h"
#include "hud/bars/top_hud.h"
#include "localization/i_localization.h"
#include "services/i_remote_config.h"
#include "startup/i_scene_loader.h"
#include "storage/i_credits.h"

namespace Plumvale2::Hud::Controllers {

namespace Events = UIService::Events;

TopHudController::TopHudController(TopHud& ui) : topHud(ui) {}

// Runs Destroy again for an owner that did not call it; the callbacks hold this object's address
// and must not outlive it.
TopHudController::~TopHudController() { Destroy(); }

void TopHudController::Init() {
  settingsClick = topHud.OnClickSettings.Add([this] { OpenSettings(); });
  credits = LookupService<KorvixGames::ICredits>("TopHudController", "ICredits", "the money text");
  // The listener hears changes of every credit; OnSCAmountChange picks out the money.
  if (credits) creditChanged = credits->CreditChangedEvent().Add([this](const std::string& id) { OnSCAmountChange(id); });
  // Fills the text for the first time by the same path as a change; without a credits service it
  // does nothing.
  OnSCAmountChange(scCredit);
  uiMediator = LookupService<UIService::IUIMediator>("TopHudController", "IUIMediator", "the rank updates");
  // The flag keeps a second Init without a Destroy from registering the same callbacks twice.
  if (uiMediator && !registered) {
    uiMediator->RegisterEventCallback<Events::TreeRankUpUIEvent>(this, &TopHudController::UpdateRank);
    uiMediator->RegisterEventCallback<Events::MaxTreeRankUIEvent>(this, &TopHudController::UpdateRankToMax);
    registered = true;
  }
  surveyOpen = topHud.OnOpenSurvey.Add([this] { OpenSurveyPopup(); });
  // Destroy keeps the manager, so an Init after it goes on with the same one.
  if (!surveyManager) {
    // Its own error line when the record or the service is missing: the survey is then never offered.
    surveyManager = std::make_shared<Survey::SurveyManager>(
        ServiceLocator::GameServices::GetService<KorvixGames::Firebase::IRemoteConfig>(),
        ServiceLocator::GameServices::GetService<Localization::ILocalization>());
  }
  economyController = LookupService<::GameEconomy::IGameEconomyController>("TopHudController", "IGameEconomyController",
                                                                          "the survey button");
  if (economyController) {
    upgradeTree = economyController->OnUpgradeTree().Add([this] { OnUpgradeTree(); });
    // A growth that completes a stage raises only the stage's event, and it may be the one that
    // makes the survey's branch active.
    upgradeStage = economyController->OnUpgradeStage().Add([this](int) { OnUpgradeTree(); });
    // Growth from before this bar existed raises no event here, so the condition is checked once
    // now.
    OnUpgradeTree();
  }
}

// Can run more than once: clearing `registered` makes the next call skip the mediator.
void TopHudController::Destroy() {
  settingsClick.Reset();
  creditChanged.Reset();
  surveyOpen.Reset();
  upgradeTree.Reset();
  upgradeStage.Reset();
  if (uiMediator && registered) {
    uiMediator->UnRegisterEventCallback<Events::TreeRankUpUIEvent>(this, &TopHudController::UpdateRank);
    uiMediator->UnRegisterEventCallback<Events::MaxTreeRankUIEvent>(this, &TopHudController::UpdateRankToMax);
  }
  registered = false;
}

// Compares the id first, so a change of "HC" leaves the text alone, then reads the whole balance
// from the service rather than adding up changes.
void TopHudController::OnSCAmountChange(const std::string& creditId) {
  if (creditId != scCredit || !credits) return;
  topHud.InvokeUpdateSC(Utils::CurrencyAbbreviator::Abbreviate(credits->GetCreditValue(scCredit)));
}

// The event's content is not needed: the view reads the rank from the shared quest record, which
// must be updated before the event is sent.
void TopHudController::UpdateRank(const Events::TreeRankUpUIEvent* /*e*/) { topHud.UpdateTreeLevel(); }

void TopHudController::UpdateRankToMax(const Events::MaxTreeRankUIEvent* /*e*/) { topHud.UpdateTreeLevel(); }

void TopHudController::OpenSettings() {
  if (const auto loader = LookupService<SceneManagement::ISceneLoader>("TopHudController", "ISceneLoader", settingsPopup))
    loader->LoadScene(settingsPopup, engine::LoadMode::Additive);
}

}  // namespace Plumvale2::Hud::Controllers

namespace Plumvale2::Hud::Controllers {

namespace {

// A free function, so the popup's callback can call it without holding the controller. The page
// gets its own share of the manager through the arguments.
void OpenWebView(std::shared_ptr<Survey::SurveyManager> manager, const std::shared_ptr<SceneManagement::ISceneLoader>& loader) {
  auto args = std::make_shared<Survey::SurveyWebViewArgs>();
  args->surveyManager = std::move(manager);
  loader->LoadScene(TopHudController::surveyWebView, engine::LoadMode::Additive, std::move(args));
}

}  // namespace

// Only shows the button, never hides it; hiding is done by the view when the button is tapped.
void TopHudController::OnUpgradeTree() {
  if (CanShowSurvey()) topHud.EnableSurveyButton();
}

// Needs an active branch whose name equals the manager's minimum branch id, and a valid survey.
// Null branches are skipped, and the survey is asked about only once the branch matches.
bool TopHudController::CanShowSurvey() const {
  if (!surveyManager || !economyController) return false;
  const auto branches = economyController->GetActiveBranches();
  const std::string& wanted = surveyManager->MinimumBranchID();
  const bool branchActive = std::any_of(branches.begin(), branches.end(),
                                        [&](const auto& branch) { return branch && branch->Name() == wanted; });
  return branchActive && surveyManager->IsValidSurveyActive();
}

// The first step after a tap: the popup gets a callback that opens the page. Without a loader
// nothing opens.
void TopHudController::OpenSurveyPopup() {
  const auto loader = LookupService<SceneManagement::ISceneLoader>("TopHudController", "ISceneLoader", surveyPopup);
  if (!loader) return;
  auto args = std::make_shared<Survey::SurveyPopupArguments>();
  // The record may outlive this bar: it holds what opening the page needs, never the controller.
  args->OnOpenSurvey = [manager = surveyManager, loader] { OpenWebView(manager, loader); };
  loader->LoadScene(surveyPopup, engine::LoadMode::Additive, std::move(args));
}

// Goes straight to the page without the invitation, passing the same manager the popup's callback
// would.
void TopHudController::OpenSurvey() {
  const auto loader = LookupService<SceneManagement::ISceneLoader>("TopHudController", "ISceneLoader", surveyWebView);
  if (loader) OpenWebView(surveyManager, loader);
}

}  // namespace Plumvale2::Hud::Controllers
