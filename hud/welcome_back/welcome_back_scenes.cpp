/*
 * Builds the scenes of the two welcome-back popups in code. Register hands one builder per scene
 * name to the scene manager, and a builder then runs on the scene it is given. It first calls
 * PopupFrame for the canvas, background and panel, then fills the panel with labels, amounts and
 * buttons. Pointers to the parts the popup works with are gathered in a Wiring struct, and the
 * popup component is added to the root last, built from that struct and the services. Object names
 * matter here: the animation tracks find the panel by name, and the tests look up labels and
 * buttons the same way.
 */
#include "hud/welcome_back/welcome_back_scenes.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/animation_clip.h"
#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/horizontal_layout_group.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "hud/welcome_back/resource_fruit_ui.h"
#include "hud/welcome_back/welcome_back_managers.h"
#include "hud/welcome_back/welcome_back_popup.h"
#include "localization/text_localize.h"

namespace Plumvale2::Popups {

namespace {

using engine::ui::Element;
using engine::ui::Stretched;

using engine::Color;
using engine::GameObject;
using engine::Vector2;

const Color kInk = Color::FromBytes(54, 42, 30);
const Color kPanel = Color::FromBytes(252, 244, 224);
const Color kMoney = Color::FromBytes(46, 125, 50);
const Color kVideo = Color::FromBytes(245, 166, 35);
const Color kOk = Color::FromBytes(67, 160, 71);

// Fixed labels pass their English text; the amounts use the empty default, and their Text pointers
// go to the popup through its Wiring.
engine::Text* AddText(GameObject* go, float fontSize, Color color, std::string text = {}) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(std::move(text));
  t->SetFontSize(fontSize);
  t->SetAlignment(engine::Alignment::MiddleCenter);
  t->SetColor(color);
  // Text takes no pointer hits, so a tap on a button's label lands on the button's image behind
  // it.
  t->SetRaycastTarget(false);
  return t;
}

// A fixed label: the English text until the localization shows the key's.
engine::Text* AddLabel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, float fontSize,
                       const std::string& key, std::string english, Color color = kInk) {
  GameObject* go = Element(name, parent, position, size);
  auto* t = AddText(go, fontSize, color, std::move(english));
  // TextLocalize gets only the key, not the Text, so both must sit on the same object; the Text is
  // added first so that it is already there.
  go->AddComponent<KorvixGames::VellumLocalization::UI::TextLocalize>(key);
  return t;
}

// A button in a group object of its own, with a localized label.
engine::Button* AddButton(const std::string& group, const std::string& name, GameObject* parent, Vector2 position,
                          Vector2 size, Color fill, const std::string& key, std::string english) {
  // Only the holder has a position and size; the button and its label stretch to fill it, so
  // moving or hiding the holder takes both along.
  GameObject* holder = Element(group, parent, position, size);
  GameObject* go = Stretched(name, holder);
  go->AddComponent<engine::Image>()->SetColor(fill);
  auto* button = go->AddComponent<engine::Button>();
  // The label's name is derived from the button's: "WelcomeBackOkButton" gives
  // "WelcomeBackOkButtonLabel", the name the tests read.
  GameObject* label = Stretched(name + "Label", go);
  AddText(label, 52, Color::White(), std::move(english));
  label->AddComponent<KorvixGames::VellumLocalization::UI::TextLocalize>(key);
  return button;
}

// Idle until the trigger "Out"; "Out" shrinks the panel and ends in "ClosePopup". Unscaled, so a
// paused game still lets the popup close.
engine::Animator* AddPopupAnimator(GameObject* root) {
  auto out = std::make_shared<engine::AnimationClip>("Out", WelcomeBackScenes::kOutSeconds);
  // Scale runs straight from 1 at the start to 0.6 at 0.3 s, so it is 0.8 halfway. X and Y use the
  // same curve to keep the panel's proportions.
  out->AddTrack("Panel", engine::AnimatedProperty::LocalScaleX,
                engine::AnimationCurve::Linear(0, 1, WelcomeBackScenes::kOutSeconds, 0.6f));
  out->AddTrack("Panel", engine::AnimatedProperty::LocalScaleY,
                engine::AnimationCurve::Linear(0, 1, WelcomeBackScenes::kOutSeconds, 0.6f));
  // One key alone would hold for the whole clip: the panel stays up while it shrinks.
  out->AddActiveKey("Panel", 0, true);
  out->AddActiveKey("Panel", WelcomeBackScenes::kOutSeconds, false);
  // Placed at the clip's full length, so the popup is not told to close before the panel has
  // finished shrinking.
  out->AddEvent(WelcomeBackScenes::kOutSeconds, "ClosePopup");
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("Out", engine::AnimatorParameterType::Trigger)
      .AddState("Idle", std::make_shared<engine::AnimationClip>("Idle", 1.0f, true))
      .AddState("Out", out);
  // The first "Out" names the state to enter, the second the trigger parameter that allows it; the
  // two only happen to share a name.
  controller->AddAnyStateTransition("Out").If("Out");
  auto* animator = root->AddComponent<engine::Animator>(controller);
  animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  return animator;
}

// Canvas, the background that takes every touch, and the panel; returns the panel.
GameObject* PopupFrame(engine::Scene& scene, GameObject** root, Vector2 panelSize) {
  *root = scene.CreateObject(scene.Name());
  (*root)->AddComponent<engine::Canvas>()->SetSortingOrder(WelcomeBackScenes::kSortingOrder);
  // A scene name other than kWelcomeBackPopup gets the managers' background name.
  GameObject* background = Stretched(scene.Name() == WelcomeBackScenes::kWelcomeBackPopup ? "WelcomeBackBackground"
                                                                                      : "WelcomeBackManagersBackground",
                                     *root);
  // Black at 60% opacity dims the game, and the image gives pointers something to hit across the
  // screen.
  background->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
  // A button with no listener: clicks on the background end here, not on the game below.
  background->AddComponent<engine::Button>();
  // The name must match the tracks in AddPopupAnimator. The panel is a sibling of the background,
  // not its child, so it shrinks alone, and being created later it lies on top with its buttons
  // within reach.
  GameObject* panel = Element("Panel", *root, {0, 0}, panelSize);
  panel->AddComponent<engine::Image>()->SetColor(kPanel);
  return panel;
}

::Popups::WelcomeBackManagers::ResourceFruitUI* MakeFruitRow(GameObject* parent) {
  GameObject* row = Element("FruitRow", parent, {0, 0}, {150, 190});
  auto* image = Element("FruitIcon", row, {0, 30}, {120, 120})->AddComponent<engine::Image>();
  image->SetColor(Color::White());
  image->SetRaycastTarget(false);
  auto* quantity = AddText(Element("FruitQuantity", row, {0, -70}, {150, 50}), 44, kInk);
  return row->AddComponent<::Popups::WelcomeBackManagers::ResourceFruitUI>(image, quantity);
}

}  // namespace

void WelcomeBackScenes::Register(const WelcomeBackServices& services) {
  // The lambdas capture the services by value: they outlive this call, so a captured reference
  // would dangle when the caller passes a temporary. The copied shared pointers also keep the
  // services alive for as long as the builders are registered.
  engine::SceneManager::Register(kWelcomeBackPopup,
                                 [services](engine::Scene& scene) { BuildWelcomeBackPopup(scene, services); });
  engine::SceneManager::Register(kWelcomeBackManagers,
                                 [services](engine::Scene& scene) { BuildWelcomeBackManagers(scene, services); });
}

void WelcomeBackScenes::BuildWelcomeBackPopup(engine::Scene& scene, const WelcomeBackServices& services) {
  GameObject* root = nullptr;
  // Two objects come back: the panel, which holds the content, and the root, which carries the
  // animator and the popup component.
  GameObject* panel = PopupFrame(scene, &root, {920, 1160});
  AddLabel("WelcomeBackTitle", panel, {0, 470}, {860, 120}, 72, "welcome_back_title", "Welcome back!");
  AddLabel("WelcomeBackTimeAwayLabel", panel, {0, 340}, {860, 70}, 42, "welcome_back_time_away_txt", "You were away for");
  WelcomeBackPopup::WelcomeBackPopup::Wiring w;
  w.TextOfflineTime = AddText(Element("WelcomeBackOfflineTime", panel, {0, 260}, {860, 90}), 64, kInk, "00:00:00");
  AddLabel("WelcomeBackProfitLabel", panel, {0, 140}, {860, 70}, 42, "welcome_back_profit_txt",
           "Meanwhile your tree earned");
  w.TotalProfit = AddText(Element("WelcomeBackTotalProfit", panel, {0, 50}, {860, 110}), 84, kMoney);
  AddLabel("WelcomeBackDoubledLabel", panel, {0, -80}, {860, 70}, 42, "welcome_back_doubled_txt",
           "Watch a video to get");
  w.TotalProfitDoubled = AddText(Element("WelcomeBackTotalProfitDoubled", panel, {0, -170}, {860, 110}), 84, kMoney);
  // The ads and OK groups share one position and size, so they are alternatives: with both
  // showing, one would cover the other.
  w.ShowAdsButton = AddButton("WelcomeBackAdsGroup", "WelcomeBackAdsButton", panel, {0, -400}, {620, 150}, kVideo,
                              "welcome_back_video_bt", "Watch video");
  w.OkButton = AddButton("WelcomeBackOkGroup", "WelcomeBackOkButton", panel, {0, -400}, {620, 150}, kOk,
                         "welcome_back_ok_bt", "OK");
  w.PopupAnimator = AddPopupAnimator(root);
  // The component is constructed from w, so each pointer in it, the animator included, has to be
  // set before this line.
  root->AddComponent<WelcomeBackPopup::WelcomeBackPopup>(w, services);
}

void WelcomeBackScenes::BuildWelcomeBackManagers(engine::Scene& scene, const WelcomeBackServices& services) {
  GameObject* root = nullptr;
  GameObject* panel = PopupFrame(scene, &root, {920, 1200});
  // Two lines where the language needs them.
  engine::Text* title = AddLabel("WelcomeBackManagersTitle", panel, {0, 470}, {860, 160}, 56,
                                 "welcome_back_managers_title", "Your managers kept working!");
  // The box is 160 high, against 120 for the other popup's title, because two lines at size 56
  // need at least 112 plus line spacing.
  title->SetWrap(true);
  AddLabel("WelcomeBackManagersFruitsLabel", panel, {0, 335}, {860, 70}, 42, "welcome_back_managers_fruits_txt",
           "They collected");
  // Rows from MakeFruitRow are 150 wide with gaps of 20, so five fit in the 860 (5 * 150 + 4 * 20
  // = 830) while six would need 1000.
  GameObject* fruits = Element("WelcomeBackManagersFruits", panel, {0, 190}, {860, 200});
  auto* layout = fruits->AddComponent<engine::HorizontalLayoutGroup>();
  layout->SetChildAlignment(engine::Alignment::MiddleCenter);
  layout->SetSpacing(20);
  // Without forced expansion the rows keep their own width and stay together in the middle; two of
  // them take 320 of the 860.
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);

  ::Popups::WelcomeBackManagers::WelcomeBackManagers::Wiring w;
  // Handed over as a function instead of a built object, so the scene starts without a fruit row
  // and rows are made under fruitsContent when it is called.
  w.fruitRowTemplate = &MakeFruitRow;
  w.fruitsContent = fruits;
  w.collectedOfflineMoneyText = AddText(Element("WelcomeBackManagersMoney", panel, {0, 20}, {860, 110}), 84, kMoney);
  // The doubled, video and OK keys are shared with the other popup, so a changed translation shows
  // in both.
  AddLabel("WelcomeBackManagersDoubledLabel", panel, {0, -100}, {860, 70}, 42, "welcome_back_doubled_txt",
           "Watch a video to get");
  w.doubledMoneyText = AddText(Element("WelcomeBackManagersDoubledMoney", panel, {0, -190}, {860, 110}), 84, kMoney);
  // Unlike in the other popup, the two buttons have places of their own: video spans -430 to -290
  // and OK -565 to -455, which leaves a gap of 25.
  w.videoAdButton = AddButton("WelcomeBackManagersVideoGroup", "WelcomeBackManagersVideoButton", panel, {0, -360},
                              {620, 140}, kVideo, "welcome_back_video_bt", "Watch video");
  w.okButton = AddButton("WelcomeBackManagersOkGroup", "WelcomeBackManagersOkButton", panel, {0, -510}, {620, 110},
                         kOk, "welcome_back_ok_bt", "OK");
  w.popupAnimator = AddPopupAnimator(root);
  root->AddComponent<::Popups::WelcomeBackManagers::WelcomeBackManagers>(std::move(w), services);
}

}  // namespace Plumvale2::Popups
