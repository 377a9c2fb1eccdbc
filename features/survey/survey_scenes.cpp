/*
 * Builds the survey's two scenes in code: the invitation and the web page. Register hands
 * SceneManager one builder per scene name, and a builder runs when its scene is loaded, creating
 * the objects and then the component that drives them. The animation clips find the panel by its
 * object name, so that name must be the same in the clips and in BuildPopup.
 */
#include "features/survey/survey_scenes.h"

#include <string>
#include <utility>

#include "engine/animation_clip.h"
#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "features/survey/survey_popup.h"
#include "features/survey/web_view_controller.h"
#include "localization/text_localize.h"
#include "services/review_webview/web_view_wrapper.h"

namespace Plumvale2::Survey {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::Element;
using engine::ui::Stretched;

const Color kPanel = Color::FromBytes(250, 246, 236);
const Color kInk = Color::FromBytes(60, 52, 40);
const Color kButton = Color::FromBytes(226, 214, 190);
const Color kAccept = Color::FromBytes(76, 160, 80);

// Sets the key as the text first and gives the same key to TextLocalize. The label is no raycast
// target, so a tap on a button's caption reaches the button under it.
engine::Text* Label(GameObject* go, const std::string& key, float fontSize, Color color = kInk) {
  auto* text = go->AddComponent<engine::Text>();
  text->SetText(key);
  text->SetFontSize(fontSize);
  text->SetAlignment(engine::Alignment::MiddleCenter);
  text->SetColor(color);
  text->SetWrap(true);
  text->SetRaycastTarget(false);
  go->AddComponent<KorvixGames::VellumLocalization::UI::TextLocalize>(key);
  return text;
}

// One curve drives both axes, so the panel keeps its proportions while it scales.
std::shared_ptr<engine::AnimationClip> ScaleClip(const std::string& name, float from, float to) {
  auto clip = std::make_shared<engine::AnimationClip>(name, SurveyScenes::kTransitionSeconds);
  const auto curve = engine::AnimationCurve::EaseInOut(0, from, SurveyScenes::kTransitionSeconds, to);
  clip->AddTrack("SurveyPopupPanel", engine::AnimatedProperty::LocalScaleX, curve);
  clip->AddTrack("SurveyPopupPanel", engine::AnimatedProperty::LocalScaleY, curve);
  return clip;
}

// In, Idle, Out; "Out" ends in "ClosePopup". Unscaled time, so a paused game still closes it.
std::shared_ptr<const engine::AnimatorController> PopupAnimatorController() {
  // Built at the first call and then shared by later popups, which is why it is handed out as
  // const.
  static const auto controller = [] {
    auto out = ScaleClip("Out", 1, 0.85f);
    // Placed at the clip's very end, so the scene is unloaded after the panel has finished
    // shrinking from 1 to 0.85.
    out->AddEvent(SurveyScenes::kTransitionSeconds, SurveyPopup::kClosePopupEvent);
    auto graph = std::make_shared<engine::AnimatorController>();
    graph->AddParameter(SurveyPopup::kOutTrigger, engine::AnimatorParameterType::Trigger)
        .AddState("In", ScaleClip("In", 0.85f, 1))
        .AddState("Idle", std::make_shared<engine::AnimationClip>("Idle", 1.0f, true))
        .AddState("Out", out);
    // "In" leads to "Idle" by itself once it has played to its end; no trigger is needed.
    graph->AddTransition("In", "Idle").ExitTime(1);
    // Allowed from any state, so tapping the close button while "In" is still playing starts the
    // exit too.
    graph->AddAnyStateTransition("Out").If(SurveyPopup::kOutTrigger);
    return graph;
  }();
  return controller;
}

}  // namespace

void SurveyScenes::Register(Services services) {
  // This lambda copies the services and the one below moves them, so the order matters: the other
  // way round, the popup would be given emptied services. Both hold their own set because they run
  // after Register has returned.
  engine::SceneManager::Register(kPopupScene, [services](engine::Scene& scene) { BuildPopup(scene, services); });
  engine::SceneManager::Register(kWebViewScene,
                                 [services = std::move(services)](engine::Scene& scene) { BuildWebView(scene, services); });
}

void SurveyScenes::BuildPopup(engine::Scene& scene, const Services& services) {
  GameObject* root = scene.CreateObject(kPopupScene);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kPopupSortingOrder);
  // Takes every click and swipe over the game; it closes nothing.
  Stretched("SurveyPopupBackground", root)->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});

  // With positions read as centres, the rows stay clear of each other: title 245 to 365, icon 30
  // to 230, description -245 to 15, OK button -435 to -285. The close button spans 375 to 485,
  // above the title and inside the panel's 500. Keep this in mind when changing a size.
  GameObject* panel = Element("SurveyPopupPanel", root, {0, 0}, {900, 1000});
  panel->AddComponent<engine::Image>()->SetColor(kPanel);
  Label(Element("SurveyPopupTitle", panel, {0, 305}, {800, 120}), "survey_popup_title", 66);
  GameObject* badge = Element("SurveyPopupIcon", panel, {0, 130}, {200, 200});
  badge->AddComponent<engine::Image>()->SetColor(kAccept);
  auto* mark = Stretched("SurveyPopupIconMark", badge)->AddComponent<engine::Text>();
  // A plain sign instead of a key, so it has no TextLocalize; the same goes for the "X" of the
  // close button.
  mark->SetText("?");
  mark->SetFontSize(150);
  mark->SetAlignment(engine::Alignment::MiddleCenter);
  mark->SetColor(Color::White());
  mark->SetRaycastTarget(false);
  Label(Element("SurveyPopupDescription", panel, {0, -115}, {760, 260}), "survey_popup_description", 50);

  // Sits on the root, above the panel its clips scale and beside the SurveyPopup that handles the
  // closing event.
  auto* animator = root->AddComponent<engine::Animator>(PopupAnimatorController());
  animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);

  GameObject* ok = Element("SurveyPopupOkButton", panel, {0, -360}, {560, 150});
  ok->AddComponent<engine::Image>()->SetColor(kAccept);
  auto* okButton = ok->AddComponent<engine::Button>();
  Label(Stretched("SurveyPopupOkLabel", ok), "survey_popup_ok_bt", 60, Color::White());

  GameObject* close = Element("SurveyPopupCloseButton", panel, {380, 430}, {110, 110});
  close->AddComponent<engine::Image>()->SetColor(kButton);
  auto* closeButton = close->AddComponent<engine::Button>();
  auto* cross = Stretched("Cross", close)->AddComponent<engine::Text>();
  cross->SetText("X");
  cross->SetFontSize(60);
  cross->SetAlignment(engine::Alignment::MiddleCenter);
  cross->SetColor(kInk);
  cross->SetRaycastTarget(false);

  // Added last because it takes the two buttons and the animator made above.
  root->AddComponent<SurveyPopup>(closeButton, okButton, animator,
                                  SurveyPopup::Services{services.sceneLoader, services.backKeyService});
}

void SurveyScenes::BuildWebView(engine::Scene& scene, const Services& services) {
  GameObject* root = scene.CreateObject(kWebViewScene);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kWebViewSortingOrder);
  // The panel comes first, since the controller is built around its wrapper. Both get the same
  // openUrl, the panel as part of the web view's services.
  auto* wrapper = KorvixGames::WebView::WebViewWrapper::CreatePanel(root, services.webView);
  root->AddComponent<WebViewController>(wrapper,
                                        WebViewController::Services{services.sceneLoader, services.webView.openUrl});
}

}  // namespace Plumvale2::Survey
