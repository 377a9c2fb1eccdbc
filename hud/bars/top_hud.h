#pragma once

#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/owned_event.h"
#include "engine/subscription.h"
#include "engine/text.h"
#include "foundation/i_ui_controller.h"

namespace Plumvale2::Localization {
class ILocalization;
}
namespace Quests::Persistence {
class QuestsRankScriptableObject;
}

namespace Plumvale2::Hud {

// The top bar: the money ("SC" only), the tree rank, the settings button and the survey button,
// whose group shows while the controller says the survey may be offered.
class TopHud : public engine::Component {
 public:
  static constexpr const char* CURRENCY_KEY = "gameplay_current_money";

  struct References {
    engine::Text* scValue = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Text* treeLevelText = nullptr;
    engine::Animator* treeLevelAnimator = nullptr;
    engine::GameObject* surveyButtonGroup = nullptr;
    engine::Button* surveyButton = nullptr;
  };

  explicit TopHud(References references);
  ~TopHud() override;

  engine::OwnedEvent<TopHud> OnClickSettings;
  engine::OwnedEvent<TopHud> OnOpenSurvey;
  // The abbreviated money amount.
  engine::OwnedEvent<TopHud, const std::string&> OnUpdateSC;

  // The money text: "gameplay_current_money" formatted with `value`.
  void UpdateSC(const std::string& value);
  // The rank text from the quest rank, and the rank animator's "Increase".
  void UpdateTreeLevel();
  void HandleClickSettings();
  void EnableSurveyButton();
  // Hides the survey group, then raises OnOpenSurvey.
  void OpenSurvey();
  // The controller's way to raise OnUpdateSC, which only the view raises.
  void InvokeUpdateSC(const std::string& value) const { OnUpdateSC.Invoke(value); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Text> scValue;
  engine::Handle<engine::Button> settingsButton;
  engine::Handle<engine::Text> treeLevelText;
  engine::Handle<engine::Animator> treeLevelAnimator;
  engine::Handle<engine::GameObject> surveyButtonGroup;
  engine::Handle<engine::Button> surveyButton;
  std::shared_ptr<Quests::Persistence::QuestsRankScriptableObject> questRank;
  std::shared_ptr<Localization::ILocalization> localization;
  std::unique_ptr<UIService::IUIController> topHudController;
  engine::Subscription settingsClick, surveyClick, updateSC;
};

}  // namespace Plumvale2::Hud
