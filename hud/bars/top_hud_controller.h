#pragma once

#include <memory>
#include <string>

#include "engine/subscription.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_controller.h"

namespace KorvixGames {
class ICredits;
}
namespace GameEconomy {
class IGameEconomyController;
}
namespace Plumvale2::Survey {
class SurveyManager;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}
namespace Plumvale2::UIService {
class IUIMediator;
}

namespace Plumvale2::Hud {
class TopHud;
}

namespace Plumvale2::Hud::Controllers {

// The top bar's logic: the money on every change of "SC", the rank on every rank-up, the
// settings popup, and the survey: its button shows at start and after each growth once the
// survey's branch is active and the survey is valid; a tap opens the invitation, whose OK opens
// the page.
class TopHudController final : public UIService::IUIController {
 public:
  static constexpr const char* settingsPopup = "SettingsPopup";
  static constexpr const char* surveyPopup = "SurveyPopup";
  static constexpr const char* surveyWebView = "SurveyWebView";

  explicit TopHudController(TopHud& ui);
  ~TopHudController() override;
  TopHudController(const TopHudController&) = delete;
  TopHudController& operator=(const TopHudController&) = delete;

  void Init() override;
  void Destroy() override;

  void OnSCAmountChange(const std::string& creditId);
  void UpdateRank(const UIService::Events::TreeRankUpUIEvent* e);
  void UpdateRankToMax(const UIService::Events::MaxTreeRankUIEvent* e);
  void OpenSettings();
  void OnUpgradeTree();
  bool CanShowSurvey() const;
  void OpenSurveyPopup();
  void OpenSurvey();

 private:
  TopHud& topHud;
  const std::string scCredit = "SC";
  std::shared_ptr<KorvixGames::ICredits> credits;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  std::shared_ptr<Survey::SurveyManager> surveyManager;
  std::shared_ptr<::GameEconomy::IGameEconomyController> economyController;
  engine::Subscription settingsClick, creditChanged, surveyOpen, upgradeTree, upgradeStage;
  bool registered = false;
};

}  // namespace Plumvale2::Hud::Controllers
