/*
 * Builds the settings popup in code: a canvas, a panel with its rows and buttons, and the animator
 * graphs that move them. Register keeps the services in a builder under the scene's name; Build
 * then makes the objects from the backdrop up, gathers the buttons in a SettingsPopup::Buttons and
 * adds the view last, once everything it is handed exists. Words come from localization keys,
 * while the arrows and the cross are plain text. The clips find their targets by object name, so
 * the names in Build and in the two controller functions have to agree.
 */
#include "hud/settings/settings_popup_scene.h"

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
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "localization/text_localize.h"
#include "startup/close_button.h"

namespace Plumvale2::Popups::SettingsPopup {

namespace {

using engine::ui::Element;
using engine::ui::Stretched;

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using KorvixGames::VellumLocalization::UI::TextLocalize;

const Color kPanel = Color::FromBytes(250, 246, 236);
const Color kInk = Color::FromBytes(60, 52, 40);
const Color kButton = Color::FromBytes(226, 214, 190);
// The fills of a switch's two faces. The faces are inset, so kButton stays visible around them as
// a border.
const Color kOn = Color::FromBytes(76, 160, 80);
const Color kOff = Color::FromBytes(170, 170, 170);

// A text that shows the key's text in the current language, and again after each change.
engine::Text* Label(GameObject* go, const std::string& key, float fontSize, engine::Alignment alignment,
                    Color color = kInk) {
  auto* text = go->AddComponent<engine::Text>();
  // The raw key is the text until TextLocalize, added below, puts the translation in its place.
  text->SetText(key);
  text->SetFontSize(fontSize);
  text->SetAlignment(alignment);
  text->SetColor(color);
  // Labels take no raycasts, so a press on the words reaches the image beneath them.
  text->SetRaycastTarget(false);
  go->AddComponent<TextLocalize>(key);
  return text;
}

engine::Button* TextButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                           const std::string& key, float fontSize = 52) {
  GameObject* go = Element(name, parent, position, size);
  go->AddComponent<engine::Image>()->SetColor(kButton);
  auto* button = go->AddComponent<engine::Button>();
  // The label's object name is the button's with its last six characters cut and "Label" added:
  // "SettingsPrivacyButton" holds "SettingsPrivacyLabel". The cut is unchecked, so `name` must end
  // in "Button".
  Label(Stretched(name.substr(0, name.size() - std::string("Button").size()) + "Label", go), key, fontSize,
        engine::Alignment::MiddleCenter);
  return button;
}

engine::Button* ArrowButton(const std::string& name, GameObject* parent, Vector2 position, const char* arrow) {
  GameObject* go = Element(name, parent, position, {110, 110});
  go->AddComponent<engine::Image>()->SetColor(kButton);
  auto* button = go->AddComponent<engine::Button>();
  // The arrow is set as plain text without TextLocalize, so it stays the same when the language
  // changes.
  auto* text = Stretched("Arrow", go)->AddComponent<engine::Text>();
  text->SetText(arrow);
  text->SetFontSize(60);
  text->SetAlignment(engine::Alignment::MiddleCenter);
  text->SetColor(kInk);
  text->SetRaycastTarget(false);
  return button;
}

// A row: its label on the left and a switch named `name` on the right, showing "On" or "Off".
engine::Button* SwitchRow(const std::string& name, const std::string& labelName, const std::string& key,
                          GameObject* panel, float y) {
  // Taken from their centres, the label spans x -410 to 110 and the switch 130 to 410, which
  // leaves a gap of 20 between them.
  Label(Element(labelName, panel, {-150, y}, {520, 120}), key, 56, engine::Alignment::MiddleLeft);
  GameObject* go = Element(name, panel, {270, y}, {280, 120});
  go->AddComponent<engine::Image>()->SetColor(kButton);
  auto* button = go->AddComponent<engine::Button>();
  // The shared clips look for children called exactly "On" and "Off", which is why the faces below
  // bear those names.
  go->AddComponent<engine::Animator>(SettingsPopupScene::SwitchAnimatorController());
  const auto state = [&](const char* child, const char* stateKey, Color color) {
    GameObject* face = Stretched(child, go);
    // On a stretched rect the size delta is relative to the parent: a switch of 280 by 120 gets a
    // face of 264 by 104.
    engine::RectTransform::Of(face)->SetSizeDelta({-16, -16});
    face->AddComponent<engine::Image>()->SetColor(color);
    face->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // Both texts are named after the switch, such as "SettingsMusicToggleState", so one name reads
    // whichever face is active.
    Label(Stretched(name + "State", face), stateKey, 48, engine::Alignment::MiddleCenter, Color::White());
    // Both faces start hidden; the animator's clip for the current state turns one of them on.
    face->SetActive(false);
  };
  state("On", "settings_on", kOn);
  state("Off", "settings_off", kOff);
  return button;
}

std::shared_ptr<engine::AnimationClip> ScaleClip(const std::string& name, float from, float to) {
  auto clip = std::make_shared<engine::AnimationClip>(name, SettingsPopupScene::kTransitionSeconds);
  const auto curve = engine::AnimationCurve::EaseInOut(0, from, SettingsPopupScene::kTransitionSeconds, to);
  // The same curve drives x and y, so the panel keeps its proportions. The backdrop is a sibling
  // of the panel and stays at full size.
  clip->AddTrack("SettingsPanel", engine::AnimatedProperty::LocalScaleX, curve);
  clip->AddTrack("SettingsPanel", engine::AnimatedProperty::LocalScaleY, curve);
  return clip;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> SettingsPopupScene::PopupAnimatorController() {
  // Built on the first call and kept, so later popups share the same graph.
  static const auto controller = [] {
    auto out = ScaleClip("Out", 1, 0.85f);
    // The event sits at the very end of the clip, so the close is asked for once the panel has
    // shrunk to 0.85, after 0.2 s.
    out->AddEvent(kTransitionSeconds, SettingsPopup::kClosePopupEvent);
    auto graph = std::make_shared<engine::AnimatorController>();
    graph->AddParameter(kOutTrigger, engine::AnimatorParameterType::Trigger)
        .AddState("In", ScaleClip("In", 0.85f, 1))
        .AddState("Idle", std::make_shared<engine::AnimationClip>("Idle", 1.0f, true))
        .AddState("Out", out);
    graph->AddTransition("In", "Idle").ExitTime(1);
    // Reachable from any state, so a close during the opening animation need not wait for "Idle".
    graph->AddAnyStateTransition("Out").If(kOutTrigger);
    return graph;
  }();
  return controller;
}

std::shared_ptr<const engine::AnimatorController> SettingsPopupScene::SwitchAnimatorController() {
  static const auto controller = [] {
    const auto shows = [](const char* name, bool on) {
      auto clip = std::make_shared<engine::AnimationClip>(name, 0.05f);
      // Each clip keys both children, one on and the other off, so that entering a state cannot
      // leave two faces or none showing.
      clip->AddActiveKey("On", 0, on);
      clip->AddActiveKey("Off", 0, !on);
      return clip;
    };
    auto graph = std::make_shared<engine::AnimatorController>();
    graph->AddParameter(SettingsPopup::Enable, engine::AnimatorParameterType::Bool)
        .AddState("Off", shows("Off", false))
        .AddState("On", shows("On", true));
    // The condition is a bool and not a trigger: setting the same value again changes nothing, and
    // after a reset the value has to be set again to leave "Off".
    graph->AddTransition("Off", "On").If(SettingsPopup::Enable);
    graph->AddTransition("On", "Off").IfNot(SettingsPopup::Enable);
    return graph;
  }();
  return controller;
}

void SettingsPopupScene::Register(SettingsPopup::Services services) {
  engine::SceneManager::Register(kName, [services = std::move(services)](engine::Scene& scene) { Build(scene, services); });
}

void SettingsPopupScene::Build(engine::Scene& scene, const SettingsPopup::Services& services,
                               bool withNotificationButton) {
  GameObject* root = scene.CreateObject(kName);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // Takes every click and swipe over the game; it closes nothing.
  Stretched("SettingsBackground", root)->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});

  GameObject* panel = Element("SettingsPanel", root, {0, 0}, {920, 1400});
  panel->AddComponent<engine::Image>()->SetColor(kPanel);
  Label(Element("SettingsTitle", panel, {0, 590}, {700, 130}), "settings_title", 76, engine::Alignment::MiddleCenter);

  // The animator sits on the root, above the panel, because the clips address "SettingsPanel" as a
  // child.
  auto* animator = root->AddComponent<engine::Animator>(PopupAnimatorController());
  animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  GameObject* close = Element("SettingsCloseButton", panel, {390, 630}, {110, 110});
  close->AddComponent<engine::Image>()->SetColor(kButton);
  close->AddComponent<engine::Button>();
  auto* cross = Stretched("Cross", close)->AddComponent<engine::Text>();
  cross->SetText("X");
  cross->SetFontSize(60);
  cross->SetAlignment(engine::Alignment::MiddleCenter);
  cross->SetColor(kInk);
  cross->SetRaycastTarget(false);
  // Handed the popup's animator, as a press first plays the exit; the scene goes when that clip's
  // event fires.
  close->AddComponent<::SceneManagement::CloseButton>(animator);

  SettingsPopup::Buttons buttons;
  buttons.bgmEnableButton = SwitchRow("SettingsMusicToggle", "SettingsMusicLabel", "settings_music", panel, 400);
  buttons.sfxEnableButton = SwitchRow("SettingsSfxToggle", "SettingsSfxLabel", "settings_sound_effects", panel, 230);
  // Without the switch its button field keeps its default and the row at y 60 stays empty; the
  // rows below do not move up.
  if (withNotificationButton)
    buttons.notificationEnableButton =
        SwitchRow("SettingsNotificationToggle", "SettingsNotificationLabel", "settings_notifications", panel, 60);

  Label(Element("SettingsLanguageLabel", panel, {-240, -110}, {360, 120}), "settings_language", 56,
        engine::Alignment::MiddleLeft);
  buttons.previousLanguageButton = ArrowButton("SettingsLanguagePrevious", panel, {10, -110}, "<");
  // The language's name is itself a localized text, so each language supplies its own, and the
  // label follows a change without further code. It spans x 75 to 335, between arrows that end at
  // 65 and begin at 345.
  Label(Element("SettingsLanguageName", panel, {205, -110}, {260, 120}), "settings_language_name", 48,
        engine::Alignment::MiddleCenter);
  buttons.nextLanguageButton = ArrowButton("SettingsLanguageNext", panel, {400, -110}, ">");

  buttons.GDPRButton = TextButton("SettingsPrivacyButton", panel, {0, -320}, {720, 130}, "settings_privacy");
  buttons.restorePurchaseButton =
      TextButton("SettingsRestorePurchasesButton", panel, {0, -500}, {720, 130}, "settings_restore_purchases");

  root->AddComponent<SettingsPopup>(buttons, services);
}

}  // namespace Plumvale2::Popups::SettingsPopup
