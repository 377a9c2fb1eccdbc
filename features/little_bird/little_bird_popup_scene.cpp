/*
 * Builds the popup's object tree in code and registers that builder under the scene's name, so an
 * opening gets its own tree. Build lays out the canvas, the background and the panel, collects the
 * texts, buttons and both animators in a Wiring, and hands that to the LittleBirdPopup component
 * at the very end, when everything it points to exists. The clips address their targets by object
 * name, and the animators react to trigger and event names declared by LittleBirdPopup, so a name
 * changed in one place must change in the other.
 */
#include "features/little_bird/little_bird_popup_scene.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/ui/rewarded_ad_responsive_button.h"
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
#include "features/little_bird/little_bird_popup.h"
#include "features/little_bird/little_bird_template.h"
#include "localization/text_localize.h"

namespace Plumvale2::LittleBird {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Element;
using engine::ui::Stretched;

const Color kInk = Color::FromBytes(54, 42, 30);
const Color kPanelColor = Color::FromBytes(252, 244, 224);
const Color kSky = Color::FromBytes(190, 226, 246);
const Color kMoney = Color::FromBytes(46, 125, 50);
const Color kGems = Color::FromBytes(142, 36, 170);
const Color kVideo = Color::FromBytes(245, 166, 35);
const Color kOk = Color::FromBytes(67, 160, 71);

engine::Text* AddText(GameObject* go, float fontSize, Color color, std::string text = {}) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(std::move(text));
  t->SetFontSize(fontSize);
  t->SetAlignment(engine::Alignment::MiddleCenter);
  t->SetColor(color);
  // The text covers the image of the button that holds it, so it is kept out of hit tests and the
  // press lands on the image.
  t->SetRaycastTarget(false);
  return t;
}

engine::Text* AddLabel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, float fontSize,
                       const std::string& key, std::string english) {
  GameObject* go = Element(name, parent, position, size);
  // The English text is set before TextLocalize is added below, so the label already has words
  // when the key comes into play.
  auto* t = AddText(go, fontSize, kInk, std::move(english));
  go->AddComponent<KorvixGames::VellumLocalization::UI::TextLocalize>(key);
  return t;
}

engine::Button* AddButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color fill,
                          const std::string& key, std::string english) {
  GameObject* go = Element(name, parent, position, size);
  // This image is the surface a press hits: the label stretched over it is no raycast target, so a
  // button without the image would have nothing to click.
  go->AddComponent<engine::Image>()->SetColor(fill);
  auto* button = go->AddComponent<engine::Button>();
  GameObject* label = Stretched(name + "Label", go);
  AddText(label, 52, Color::White(), std::move(english));
  label->AddComponent<KorvixGames::VellumLocalization::UI::TextLocalize>(key);
  return button;
}

void AddPicture(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, const char* sprite) {
  auto* image = Element(name, parent, position, size)->AddComponent<engine::Image>();
  image->SetSprite(engine::Sprite{sprite});
  image->SetRaycastTarget(false);
}

// Icon and amount of one kind of reward, shown by the image animator.
engine::Text* AddReward(const char* group, const char* amountName, GameObject* parent, const char* sprite,
                        Color color) {
  // Both groups take the same place and size inside the reward area, so they would overlap if they
  // were active together.
  GameObject* go = Element(group, parent, {0, 40}, {860, 170});
  AddPicture(std::string(group) + "Icon", go, {-230, 0}, {150, 150}, sprite);
  engine::Text* amount = AddText(Element(amountName, go, {90, 0}, {480, 150}), 96, color, "0");
  // Hidden from the start. The image animator's "None" clip has no keys, so neither group shows
  // until a trigger picks one.
  go->SetActive(false);
  return amount;
}

// Idle until "Out"; "Out" shrinks the panel and ends in "ClosePopup". Unscaled, so a paused game
// still lets the popup close.
engine::Animator* AddPopupAnimator(GameObject* root) {
  const float t = LittleBirdPopupScene::kOutSeconds;
  auto out = std::make_shared<engine::AnimationClip>("Out", t);
  // Both axes shrink alike, from full size to 0.6 over kOutSeconds: at 0.15 s of 0.3 s the panel
  // stands at 0.8.
  out->AddTrack(LittleBirdPopupScene::kPanel, engine::AnimatedProperty::LocalScaleX,
                engine::AnimationCurve::Linear(0, 1, t, 0.6f));
  out->AddTrack(LittleBirdPopupScene::kPanel, engine::AnimatedProperty::LocalScaleY,
                engine::AnimationCurve::Linear(0, 1, t, 0.6f));
  // One key alone would hold for the whole clip: the panel stays up while it shrinks.
  out->AddActiveKey(LittleBirdPopupScene::kPanel, 0, true);
  out->AddActiveKey(LittleBirdPopupScene::kPanel, t, false);
  // The event shares the clip's last moment with the key that hides the panel, so the request to
  // close comes when the shrinking is done and not before.
  out->AddEvent(t, LittleBirdPopup::kClosePopupEvent);
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter(LittleBirdPopup::kOutTrigger, engine::AnimatorParameterType::Trigger)
      .AddState("Idle", std::make_shared<engine::AnimationClip>("Idle", 1.0f, true))
      .AddState("Out", out);
  // No transition leads back to "Idle": once the trigger has fired, the popup can't return to its
  // resting state.
  controller->AddAnyStateTransition("Out").If(LittleBirdPopup::kOutTrigger);
  auto* animator = root->AddComponent<engine::Animator>(controller);
  animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  return animator;
}

// "HC" shows the gems, "SC" the coin.
engine::Animator* AddImageAnimator(GameObject* holder) {
  // Each clip keys both groups, one on and the other off, so showing one kind also hides the
  // other. With hc true, the gems go on and the coin goes off at time 0.
  auto show = [](const char* name, bool hc) {
    auto clip = std::make_shared<engine::AnimationClip>(name, 0.1f);
    clip->AddActiveKey(LittleBirdPopupScene::kRewardHC, 0, hc);
    clip->AddActiveKey(LittleBirdPopupScene::kRewardSC, 0, !hc);
    return clip;
  };
  auto controller = std::make_shared<engine::AnimatorController>();
  // One string serves as both the trigger and the state it leads to, so the popup needs a single
  // name for each kind of reward.
  controller->AddParameter(LittleBirdPopup::hcAnimation, engine::AnimatorParameterType::Trigger)
      .AddParameter(LittleBirdPopup::scAnimation, engine::AnimatorParameterType::Trigger)
      .AddState("None", std::make_shared<engine::AnimationClip>("None", 1.0f, true))
      .AddState(LittleBirdPopup::hcAnimation, show("ShowHC", true))
      .AddState(LittleBirdPopup::scAnimation, show("ShowSC", false));
  controller->AddAnyStateTransition(LittleBirdPopup::hcAnimation).If(LittleBirdPopup::hcAnimation);
  controller->AddAnyStateTransition(LittleBirdPopup::scAnimation).If(LittleBirdPopup::scAnimation);
  // The animator sits on the parent of both groups, so the names used in the clips are those of
  // its direct children.
  auto* animator = holder->AddComponent<engine::Animator>(controller);
  animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  return animator;
}

}  // namespace

void LittleBirdPopupScene::Register(const LittleBirdServices& services) {
  // The lambda copies the services and so shares their ownership for as long as it stays
  // registered. Loading happens inside it, at opening time; an empty result is passed on to Build.
  engine::SceneManager::Register(kSceneName, [services](engine::Scene& scene) {
    Build(scene, services, Configs::LittleBirdConfig::Load());
  });
}

void LittleBirdPopupScene::Register(const LittleBirdServices& services, const Configs::LittleBirdConfig& config) {
  // The configuration is captured by value: the caller's object may go away, and repeated openings
  // start from the same numbers.
  engine::SceneManager::Register(kSceneName, [services, config](engine::Scene& scene) { Build(scene, services, config); });
}

void LittleBirdPopupScene::Build(engine::Scene& scene, const LittleBirdServices& services,
                                 std::optional<Configs::LittleBirdConfig> config) {
  // The tree is built in full even when config is empty. Whether the popup can stay open is left
  // to the component added at the end, which receives the optional as it is.
  GameObject* root = scene.CreateObject(kSceneName);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  GameObject* background = Stretched(kBackground, root);
  background->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
  // A button with no listener: clicks on the background end here, not on the game below.
  background->AddComponent<engine::Button>();
  // Positions inside the panel are offsets from its centre, which leaves 580 above and below. The
  // title's top edge lies at 470 + 80 = 550 and the OK button's bottom edge at -480 - 55 = -535,
  // so both stay inside.
  GameObject* panel = Element(kPanel, root, {0, 0}, {920, 1160});
  panel->AddComponent<engine::Image>()->SetColor(kPanelColor);

  engine::Text* title = AddLabel(kTitle, panel, {0, 470}, {860, 160}, 60, "lilbird_popup_title",
                                 "A little bird brought you a gift!");
  // A whole sentence at size 60 may not fit on one line of 860, and a translation can be longer
  // still.
  title->SetWrap(true);
  GameObject* sky = Element("AdBirdSky", panel, {0, 270}, {420, 220});
  sky->AddComponent<engine::Image>()->SetColor(kSky);
  sky->GetComponent<engine::Image>()->SetRaycastTarget(false);
  AddPicture(kBirdImage, sky, {0, 0}, {260, 200}, LittleBirdTemplate::kBirdSprite);

  GameObject* rewards = Element("AdBirdReward", panel, {0, 0}, {860, 300});
  LittleBirdPopup::Wiring w;
  w.amountSCText = AddReward(kRewardSC, kAmountSC, rewards, LittleBirdTemplate::kCoinSprite, kMoney);
  w.amountHCText = AddReward(kRewardHC, kAmountHC, rewards, LittleBirdTemplate::kGemsSprite, kGems);
  w.imageAnimator = AddImageAnimator(rewards);
  AddLabel(kVideoLabel, panel, {0, -150}, {860, 70}, 42, "lilbird_popup_video_txt", "Watch a video to get all of it");
  w.videoAdButton = AddButton(kVideoButton, panel, {0, -310}, {620, 150}, kVideo, "lilbird_popup_video_bt",
                              "Watch video");
  // The component shares the video button's object and gets the ads service given to this scene,
  // so both work with the same one.
  w.videoAdResponsive = w.videoAdButton->gameObject()->AddComponent<Ads::UI::RewardedAdResponsiveButton>(services.ads);
  // Without an ads service of its own the popup offers no video (the component would look one up).
  if (!services.ads) w.videoAdResponsive->SetHeld(true);
  w.okButton = AddButton(kOkButton, panel, {0, -480}, {620, 110}, kOk, "lilbird_popup_ok_bt", "Just a little");
  w.popupAnimator = AddPopupAnimator(root);
  // Every field of w has to be set by this point, and config must not be used after it, since it
  // is moved into the popup.
  root->AddComponent<LittleBirdPopup>(w, services, std::move(config));
}

}  // namespace Plumvale2::LittleBird
