/*
 * Builds the bars' object tree in code, under one canvas. Each bar's function creates the objects,
 * gathers pointers to their components in a References struct and adds the bar component last,
 * when the struct is complete. Build runs these functions in order, and the left group has to
 * exist before the bottom bar, which is given it to show and hide. The small helpers do the
 * layout, and the two animator graphs are made once and shared by later builds.
 */
#include "hud/bars/hud_bars_builder.h"

#include <memory>
#include <string>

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
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "hud/bars/bottom_hud.h"
#include "hud/bars/hard_currency_hud_button.h"
#include "hud/bars/hard_currency_updater.h"
#include "hud/bars/hud_animations.h"
#include "hud/bars/main_hud.h"
#include "hud/bars/right_hud.h"
#include "hud/bars/top_hud.h"
#include "localization/text_localize.h"

namespace Plumvale2::Hud {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Stretched;

const Color kBar = Color::FromBytes(40, 30, 48, 220);
const Color kInk = Color::White();
const Color kMoney = Color::FromBytes(255, 214, 90);
const Color kButton = Color::FromBytes(92, 150, 72);
const Color kShop = Color::FromBytes(214, 120, 48);
const Color kGem = Color::FromBytes(86, 170, 230);
const Color kSmall = Color::FromBytes(110, 90, 130);

// An element whose own point `anchor` (0..1 of its size) sits at `position` from the same point
// of its parent: {1, 0.5} with {-30, 0} is 30 units in from the right edge. Pivots stay
// centred, so stretched children fill their element.
GameObject* Anchored(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Of(go);
  // Both anchors lie on one point, so the size delta set below is the element's full size.
  rt->SetAnchors(anchor, anchor);
  // The position is that of the centred pivot, so half the size is taken off towards the inside.
  // With anchor x 1, position -30 and width 150 it is -30 - 75 = -105: the centre lies 105 in from
  // the right edge and the element's own edge 30 in.
  rt->SetAnchoredPosition({position.x + (0.5f - anchor.x) * size.x, position.y + (0.5f - anchor.y) * size.y});
  rt->SetSizeDelta(size);
  return go;
}

// A band across the parent's width, its top (y 1) or bottom (y 0) edge `inset` in from the
// parent's same edge.
GameObject* Band(const std::string& name, GameObject* parent, float y, float height, float inset = 0) {
  GameObject* go = GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Of(go);
  rt->SetAnchors({0, y}, {1, y});
  // The anchors span the parent's width, so a width delta of 0 means exactly that width.
  rt->SetSizeDelta({0, height});
  // Places the band's centre. With height 200 and inset 40, y 0 gives 100 + 40 = 140 above the
  // parent's bottom edge, and y 1 gives -100 - 40 = -140, the same distance below its top.
  rt->SetAnchoredPosition({0, (0.5f - y) * height + (y < 0.5f ? inset : -inset)});
  return go;
}

engine::Text* PlainText(GameObject* go, const std::string& text, float fontSize, Color color,
                        engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetAlignment(alignment);
  // Texts lie over buttons here; as raycast targets they would catch the tap meant for the button.
  t->SetRaycastTarget(false);
  return t;
}

engine::Button* ButtonOn(GameObject* go, Color color) {
  go->AddComponent<engine::Image>()->SetColor(color);
  return go->AddComponent<engine::Button>();
}

// A bottom-bar button with its localized label "<name minus Button>Label".
engine::Button* MenuButton(const std::string& name, GameObject* parent, float x, const std::string& key, Color color) {
  GameObject* go = Anchored(name, parent, {0.5f, 0.5f}, {x, 0}, {196, 170});
  auto* button = ButtonOn(go, color);
  // Cuts six characters off the end without looking at them, so the name must end in "Button":
  // "FooButton" gives "FooLabel".
  GameObject* label = Stretched(name.substr(0, name.size() - std::string("Button").size()) + "Label", go);
  PlainText(label, key, 34, kInk)->SetWrap(true);
  label->AddComponent<KorvixGames::VellumLocalization::UI::TextLocalize>(key);
  return button;
}

std::shared_ptr<const engine::AnimatorController> BottomHudAnimatorController() {
  // A static local: the graph is built at the first call, and later calls share it as a const
  // object.
  static const auto controller = [] {
    auto graph = std::make_shared<engine::AnimatorController>();
    // Adds a state with its own trigger, reachable from any state, so one trigger is enough to
    // move the bar from one panel to another without passing through "Default". The clips get no
    // tracks: the states mark where the bar is and move nothing.
    const auto state = [&](const char* name, const char* trigger) {
      graph->AddParameter(trigger, engine::AnimatorParameterType::Trigger);
      graph->AddState(name, std::make_shared<engine::AnimationClip>(name, 0.25f, true));
      graph->AddAnyStateTransition(name).If(trigger);
    };
    state("Default", HudAnimations::BottomHudSetDefault);
    state("Upgrade", HudAnimations::BottomHudSetUpgrade);
    state("PowerRain", HudAnimations::BottomHudSetPowerRain);
    state("Landmarks", HudAnimations::BottomHudSetLandmarks);
    return graph;
  }();
  return controller;
}

// The rank pulses once on "Increase".
std::shared_ptr<const engine::AnimatorController> RankAnimatorController() {
  static const auto controller = [] {
    constexpr float kPulse = 0.3f;
    auto pulse = std::make_shared<engine::AnimationClip>("Increase", kPulse);
    // The scale jumps to 1.3 at once and eases back to 1 over 0.3 s. It has to end at 1, or the
    // text would be left at another size.
    auto up = engine::AnimationCurve::EaseInOut(0, 1.3f, kPulse, 1);
    // The track finds its target by name, so it uses the same constant as the text created in
    // BuildTopHud. The animator sits on the group around it, whose box does not pulse.
    pulse->AddTrack(HudBarsBuilder::kRankText, engine::AnimatedProperty::LocalScaleX, up);
    pulse->AddTrack(HudBarsBuilder::kRankText, engine::AnimatedProperty::LocalScaleY, up);
    auto graph = std::make_shared<engine::AnimatorController>();
    graph->AddParameter(HudAnimations::IncreaseTreeLevel, engine::AnimatorParameterType::Trigger)
        .AddState("Idle", std::make_shared<engine::AnimationClip>("Idle", 1.0f, true))
        .AddState("Increase", pulse);
    graph->AddAnyStateTransition("Increase").If(HudAnimations::IncreaseTreeLevel);
    // Exit time 1 lets the pulse play to its end before "Idle" takes over, with no trigger needed
    // for the way back.
    graph->AddTransition("Increase", "Idle").ExitTime(1);
    return graph;
  }();
  return controller;
}

TopHud* BuildTopHud(GameObject* canvas) {
  GameObject* bar = Band(HudBarsBuilder::kTopHud, canvas, 1, HudBarsBuilder::kTopBarHeight);
  bar->AddComponent<engine::Image>()->SetColor(kBar);

  TopHud::References refs;
  // Starts empty, unlike the rank and the hard-currency text, which start at "0".
  refs.scValue = PlainText(Anchored(HudBarsBuilder::kMoneyText, bar, {0.5f, 0.5f}, {0, 0}, {560, 110}), "", 70, kMoney);

  GameObject* rank = Anchored(HudBarsBuilder::kRankGroup, bar, {0, 0.5f}, {30, 0}, {150, 150});
  rank->AddComponent<engine::Image>()->SetColor(kSmall);
  refs.treeLevelText = PlainText(Stretched(HudBarsBuilder::kRankText, rank), "0", 72, kInk);
  refs.treeLevelAnimator = rank->AddComponent<engine::Animator>(RankAnimatorController());

  // Takes the strip from 30 to 180 units in from the right edge. The survey group below begins at
  // 200, which leaves a gap of 20.
  GameObject* settings = Anchored(HudBarsBuilder::kSettingsButton, bar, {1, 0.5f}, {-30, 0}, {150, 150});
  refs.settingsButton = ButtonOn(settings, kSmall);
  PlainText(Stretched("SettingsIcon", settings), "\u2699", 96, kInk);

  // Hidden until the survey may be offered.
  GameObject* survey = Anchored(HudBarsBuilder::kSurveyButtonGroup, bar, {1, 0.5f}, {-200, 0}, {150, 150});
  // The button fills a group of its own, so that the group can be shown or hidden as one piece.
  GameObject* surveyButton = Stretched(HudBarsBuilder::kSurveyButton, survey);
  refs.surveyButton = ButtonOn(surveyButton, kSmall);
  PlainText(Stretched("SurveyIcon", surveyButton), "?", 96, kInk);
  refs.surveyButtonGroup = survey;

  // The hard-currency counter, under the bar on the right: a shortcut to the shop.
  GameObject* hc = Anchored(HudBarsBuilder::kHardCurrencyButton, bar, {1, 0},
                           {-HudBarsBuilder::kHardCurrencyInset, -HudBarsBuilder::kHardCurrencyDrop},
                           {HudBarsBuilder::kHardCurrencyWidth, HudBarsBuilder::kHardCurrencyHeight});
  // The returned button is not kept: HardCurrencyHudButton looks for it on its own object in
  // Start, so both must sit on the same object.
  ButtonOn(hc, kGem);
  hc->AddComponent<HardCurrencyHudButton>();
  PlainText(Anchored("HardCurrencyIcon", hc, {0, 0.5f}, {10, 0}, {70, 90}), "\u25C6", 54, kInk);
  GameObject* amount = Anchored(HudBarsBuilder::kHardCurrencyText, hc, {1, 0.5f}, {-16, 0}, {150, 90});
  // Aligned right in a box pinned to the right, so a longer amount grows towards the icon.
  auto* hcText = PlainText(amount, "0", 54, kInk, engine::Alignment::MiddleRight);
  hc->AddComponent<HardCurrencyUpdater>(hcText);

  return bar->AddComponent<TopHud>(refs);
}

RightHud* BuildRightHud(GameObject* canvas) {
  GameObject* bar = Anchored(HudBarsBuilder::kRightHud, canvas, {1, 0.5f}, {-24, 0}, {140, 400});
  RightHud::References refs;
  // The two buttons, each 140 high, sit at the ends of a bar 400 high, which leaves 120 between
  // them.
  GameObject* up = Anchored(HudBarsBuilder::kTierUpButton, bar, {0.5f, 1}, {0, 0}, {140, 140});
  refs.UpButton = ButtonOn(up, kSmall);
  PlainText(Stretched("TierUpArrow", up), "\u25B2", 70, kInk);
  GameObject* down = Anchored(HudBarsBuilder::kTierDownButton, bar, {0.5f, 0}, {0, 0}, {140, 140});
  refs.DownButton = ButtonOn(down, kSmall);
  PlainText(Stretched("TierDownArrow", down), "\u25BC", 70, kInk);
  return bar->AddComponent<RightHud>(refs);
}

BottomHud* BuildBottomHud(GameObject* canvas, GameObject* leftHud) {
  // Above the strip of the user-id label in the lower left corner.
  GameObject* bar = Band(HudBarsBuilder::kBottomHud, canvas, 0, HudBarsBuilder::kBottomBarHeight, HudBarsBuilder::kUserIdStrip);
  bar->AddComponent<engine::Image>()->SetColor(kBar);
  BottomHud::References refs;
  // The five places are 210 apart and a button is 196 wide, so 14 units stay free between
  // neighbours. A sixth button would need a new spacing.
  refs.upgradeButton = MenuButton(HudBarsBuilder::kUpgradeMenuButton, bar, -420, "hud_upgrade_bt", kButton);
  refs.powerRainButtonReady = MenuButton(HudBarsBuilder::kPowerRainButton, bar, -210, "hud_power_rain_bt", kButton);
  refs.landmarksButtonReady = MenuButton(HudBarsBuilder::kLandmarksButton, bar, 0, "hud_landmarks_bt", kButton);
  // The group takes the place in the row, and the button sits at 0 within it. Both measure 196 by
  // 170, so the button lines up with its neighbours.
  GameObject* overseers = Anchored(HudBarsBuilder::kOverseersButtonGroup, bar, {0.5f, 0.5f}, {210, 0}, {196, 170});
  refs.overseersButtonReady = MenuButton(HudBarsBuilder::kOverseersButton, overseers, 0, "hud_managers_bt", kButton);
  refs.overseersButtonGroup = overseers;
  refs.shopButtonReady = MenuButton(HudBarsBuilder::kShopButton, bar, 420, "hud_shop_bt", kShop);
  // On the bar's own object, where the tests look for it beside BottomHud.
  refs.BottomHudAnimator = bar->AddComponent<engine::Animator>(BottomHudAnimatorController());
  refs.LeftHud = leftHud;
  return bar->AddComponent<BottomHud>(refs);
}

}  // namespace

HudBarsBuilder::Bars HudBarsBuilder::Build(engine::Scene& scene, Fx::CameraScroller* cameraScroller) {
  GameObject* canvas = scene.CreateObject(kHudCanvas);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);

  Bars bars;
  bars.topHud = BuildTopHud(canvas);
  // The left-side group (where the quest panel goes), under the top bar.
  GameObject* left = GameObject::Create(kLeftHud, canvas);
  engine::RectTransform* rt = engine::RectTransform::Of(left);
  rt->SetAnchors({0, 0}, {0.5f, 1});
  // The anchors span the full height, so -600 makes the group 600 shorter than the canvas. Moved
  // down by 20, it leaves 300 + 20 = 320 free above and 280 below.
  rt->SetSizeDelta({0, -600});
  rt->SetAnchoredPosition({0, -20});
  bars.rightHud = BuildRightHud(canvas);
  bars.bottomHud = BuildBottomHud(canvas, left);
  bars.mainHud = GameObject::Create(kMainHud, canvas)->AddComponent<MainHud>(cameraScroller);
  return bars;
}

}  // namespace Plumvale2::Hud
