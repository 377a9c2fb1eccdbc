#include "hud/bars/top_hud_controller.h"

#include "engine/scene_manager.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/i_ui_mediator.h"
#include "hud/bars/service_lookup.h"
#include "hud/bars/top_hud.h"
#include "startup/i_scene_loader.h"
#include "storage/i_credits.h"

namespace Plumvale2::Hud::Controllers {

namespace Events = UIService::Events;

TopHudController::TopHudController(TopHud& ui) : topHud(ui) {}

TopHudController::~TopHudController() { Destroy(); }

void TopHudController::Init() {
  settingsClick = topHud.OnClickSettings.Add([this] { OpenSettings(); });
  credits = LookupService<KorvixGames::ICredits>("TopHudController", "ICredits", "the money text");
  if (credits) creditChanged = credits->CreditChangedEvent().Add([this](const std::string& id) { OnSCAmountChange(id); });
  OnSCAmountChange(scCredit);
  uiMediator = LookupService<UIService::IUIMediator>("TopHudController", "IUIMediator", "the rank updates");
  if (uiMediator && !registered) {
    uiMediator->RegisterEventCallback<Events::TreeRankUpUIEvent>(this, &TopHudController::UpdateRank);
    uiMediator->RegisterEventCallback<Events::MaxTreeRankUIEvent>(this, &TopHudController::UpdateRankToMax);
    registered = true;
  }
}

void TopHudController::Destroy() {
  settingsClick.Reset();
  creditChanged.Reset();
  if (uiMediator && registered) {
    uiMediator->UnRegisterEventCallback<Events::TreeRankUpUIEvent>(this, &TopHudController::UpdateRank);
    uiMediator->UnRegisterEventCallback<Events::MaxTreeRankUIEvent>(this, &TopHudController::UpdateRankToMax);
  }
  registered = false;
}

void TopHudController::OnSCAmountChange(const std::string& creditId) {
  if (creditId != scCredit || !credits) return;
  topHud.InvokeUpdateSC(Utils::CurrencyAbbreviator::Abbreviate(credits->GetCreditValue(scCredit)));
}

void TopHudController::UpdateRank(const Events::TreeRankUpUIEvent* /*e*/) { topHud.UpdateTreeLevel(); }

void TopHudController::UpdateRankToMax(const Events::MaxTreeRankUIEvent* /*e*/) { topHud.UpdateTreeLevel(); }

void TopHudController::OpenSettings() {
  if (const auto loader = LookupService<SceneManagement::ISceneLoader>("TopHudController", "ISceneLoader", settingsPopup))
    loader->LoadScene(settingsPopup, engine::LoadMode::Additive);
}

}  // namespace Plumvale2::Hud::Controllers
