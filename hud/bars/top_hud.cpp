/*
 * Shows the money, the tree level and the survey button of the top bar, and turns taps into
 * OnClickSettings and OnOpenSurvey events. Money arrives the other way, through OnUpdateSC. Awake
 * hides the survey group and finds the localization, then Start connects the buttons, fills in the
 * level and starts the controller. OnDestroy drops the subscriptions and listeners before it stops
 * the controller.
 */
#include "hud/bars/top_hud.h"

#include <string>

#include "hud/bars/hud_animations.h"
#include "hud/bars/service_lookup.h"
#include "hud/bars/top_hud_controller.h"
#include "localization/i_localization.h"
#include "quests/quests_rank_scriptable_object.h"

namespace Plumvale2::Hud {

TopHud::TopHud(References references)
    : scValue(references.scValue),
      settingsButton(references.settingsButton),
      treeLevelText(references.treeLevelText),
      treeLevelAnimator(references.treeLevelAnimator),
      surveyButtonGroup(references.surveyButtonGroup),
      surveyButton(references.surveyButton),
      questRank(Quests::Persistence::QuestsRankScriptableObject::Shared()),
      topHudController(std::make_unique<Controllers::TopHudController>(*this)) {}

TopHud::~TopHud() = default;

void TopHud::Awake() {
  // The survey button stays hidden until EnableSurveyButton is called.
  if (engine::GameObject* group = surveyButtonGroup.Get()) group->SetActive(false);
  localization = LookupService<Localization::ILocalization>("TopHud", "ILocalization", "the money text");
}

void TopHud::Start() {
  if (engine::Button* button = settingsButton.Get())
    settingsClick = button->onClick.Add([self = engine::Handle<TopHud>(this)] {
      if (TopHud* hud = self.Get()) hud->HandleClickSettings();
    });
  if (engine::Button* button = surveyButton.Get())
    surveyClick = button->onClick.Add([self = engine::Handle<TopHud>(this)] {
      if (TopHud* hud = self.Get()) hud->OpenSurvey();
    });
  updateSC = OnUpdateSC.Add([this](const std::string& value) { UpdateSC(value); });
  UpdateTreeLevel();
  // Comes last, so a money value raised during Init already has UpdateSC listening.
  topHudController->Init();
}

void TopHud::OnDestroy() {
  settingsClick.Reset();
  surveyClick.Reset();
  updateSC.Reset();
  OnClickSettings.Clear();
  OnOpenSurvey.Clear();
  OnUpdateSC.Clear();
  topHudController->Destroy();
}

void TopHud::UpdateSC(const std::string& value) {
  engine::Text* text = scValue.Get();
  if (text == nullptr) return;
  // Without a localization the bare value is shown: "250" stays "250", with no currency format
  // around it.
  text->SetText(localization ? localization->GetAndFormat(CURRENCY_KEY, {value}) : value);
}

void TopHud::UpdateTreeLevel() {
  // A missing rank object shows as "0"; a RankLevel of 3 shows as "3".
  if (engine::Text* text = treeLevelText.Get()) text->SetText(std::to_string(questRank ? questRank->RankLevel : 0));
  // Start calls this method too, so the trigger is also set when the bar first appears.
  if (engine::Animator* animator = treeLevelAnimator.Get()) animator->SetTrigger(HudAnimations::IncreaseTreeLevel);
}

void TopHud::HandleClickSettings() { OnClickSettings.Invoke(); }

void TopHud::EnableSurveyButton() {
  if (engine::GameObject* group = surveyButtonGroup.Get()) group->SetActive(true);
}

void TopHud::OpenSurvey() {
  engine::GameObject* group = surveyButtonGroup.Get();
  // A second tap in the frame of the first finds the group already hidden.
  if (group == nullptr || !group->ActiveSelf()) return;
  // Hidden before the event goes out, so a listener that calls EnableSurveyButton leaves the
  // button visible.
  group->SetActive(false);
  OnOpenSurvey.Invoke();
}

}  // namespace Plumvale2::Hud
