/*
 * Builds the status bar in code. A registered builder fills a given root with a canvas, a view
 * component, images and labels, and hands the pieces the view works with to its fields. Two
 * animator controllers switch the rest: one shows the bar's glow and rim, the other the badge's
 * pictures and text. Clips address their objects by name, so a child renamed in the tree must be
 * renamed in the clips as well. The animators are added last, once the children their clips name
 * exist.
 */
#include "hud/branch_status/branch_status_templates.h"

#include <memory>
#include <string>

#include "engine/animation_clip.h"
#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/canvas.h"
#include "engine/fill_method.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/templates.h"
#include "engine/text.h"
#include "hud/branch_status/branch_product_status_ui.h"

namespace Plumvale2::GameEconomy::UI {
namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using S = BranchStatusTemplates;

constexpr int kCanvasOrder = 40;
// Drives the badge's pictures, triggers, states and clips alike. Raising it to 5 would also call
// for a sprite "Badges/Level_5".
constexpr int kLevels = 4;

// The bar's look: "Normal" no glow, "UpgradeAvailable" a pulsing glow, "PowerRain" a blue
// rim. The glow and the rim are separate objects, so the rain and the glow never undo each other.
// Every trigger is taken, also by the state it leads to, so none stays set to fire later.
std::shared_ptr<const AnimatorController> StatusController() {
  // Built on the first call and then shared by every bar; handed out as const, so no bar can
  // change the graph under another.
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter(BranchProductStatusUI::FruitId, AnimatorParameterType::Int, 1);
    for (const char* trigger : {BranchProductStatusUI::UpgradeAvailable, BranchProductStatusUI::Normal,
                                BranchProductStatusUI::PowerRain, BranchProductStatusUI::Automatic})
      c->AddParameter(trigger, AnimatorParameterType::Trigger);
    // Keys both objects off, so going back to normal ends the rain's rim as well as the glow.
    auto normal = std::make_shared<AnimationClip>("Normal", 0.1f);
    normal->AddActiveKey("Glow", 0, false);
    normal->AddActiveKey("RainRim", 0, false);
    auto glow = std::make_shared<AnimationClip>("UpgradeAvailable", 1.2f, true);
    glow->AddActiveKey("Glow", 0, true);
    // The curve ends at the scale it starts with, 1, so the clip can repeat without a jump. At its
    // peak, 0.6 s in, the glow is 6% larger.
    AnimationCurve pulse;
    pulse.AddKey(0, 1);
    pulse.AddKey(0.6f, 1.06f);
    pulse.AddKey(1.2f, 1);
    glow->AddTrack("Glow", AnimatedProperty::LocalScaleX, pulse);
    glow->AddTrack("Glow", AnimatedProperty::LocalScaleY, pulse);
    // Has no key for "Glow": whether the glow shows during the rain is not this clip's decision.
    auto rain = std::make_shared<AnimationClip>("PowerRain", 0.1f);
    rain->AddActiveKey("RainRim", 0, true);
    // An empty clip: the state exists so that its trigger has somewhere to lead, but entering it
    // keys no object.
    auto automatic = std::make_shared<AnimationClip>("Automatic", 0.1f);
    c->AddState("Normal", normal);
    c->AddState("UpgradeAvailable", glow);
    c->AddState("PowerRain", rain);
    c->AddState("Automatic", automatic);
    c->AddAnyStateTransition("UpgradeAvailable").If(BranchProductStatusUI::UpgradeAvailable).ToSelf();
    c->AddAnyStateTransition("Normal").If(BranchProductStatusUI::Normal).ToSelf();
    c->AddAnyStateTransition("PowerRain").If(BranchProductStatusUI::PowerRain).ToSelf();
    c->AddAnyStateTransition("Automatic").If(BranchProductStatusUI::Automatic).ToSelf();
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

// The badge: hidden, or one of "Level_1".."Level_4", each showing its own picture with a pop.
std::shared_ptr<const AnimatorController> BadgeController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter(BranchProductStatusUI::BadgeHidden, AnimatorParameterType::Trigger);
    auto hidden = std::make_shared<AnimationClip>("Hidden", 0.1f);
    // Every picture is named here, because the badge can be hidden from whichever level it last
    // showed.
    for (int level = 1; level <= kLevels; ++level) hidden->AddActiveKey("Level_" + std::to_string(level), 0, false);
    hidden->AddActiveKey("MultiplierText", 0, false);
    c->AddState("Hidden", hidden);
    c->AddAnyStateTransition("Hidden").If(BranchProductStatusUI::BadgeHidden).ToSelf();
    for (int level = 1; level <= kLevels; ++level) {
      // One string serves as trigger, state, clip and child object name, so the four must stay
      // equal to the names StatusBar gives the pictures.
      const std::string name = "Level_" + std::to_string(level);
      c->AddParameter(name, AnimatorParameterType::Trigger);
      auto clip = std::make_shared<AnimationClip>(name, 0.3f);
      // Each clip keys all the pictures, not just its own. For level 2 that is off, on, off, off,
      // so a change straight from level 3 leaves no old picture behind.
      for (int other = 1; other <= kLevels; ++other) clip->AddActiveKey("Level_" + std::to_string(other), 0, other == level);
      clip->AddActiveKey("MultiplierText", 0, true);
      // The picture grows from 0.4 to 1.2 in 0.15 s and settles at 1 at 0.3 s, the clip's full
      // length, so it comes to rest at its natural size.
      AnimationCurve pop;
      pop.AddKey(0, 0.4f, engine::TangentMode::Linear);
      pop.AddKey(0.15f, 1.2f, engine::TangentMode::Linear);
      pop.AddKey(0.3f, 1, engine::TangentMode::Linear);
      clip->AddTrack(name, AnimatedProperty::LocalScaleX, pop);
      clip->AddTrack(name, AnimatedProperty::LocalScaleY, pop);
      c->AddState(name, clip);
      c->AddAnyStateTransition(name).If(name).ToSelf();
    }
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

// Common base of Box and Label; used bare for the badge, whose holder draws nothing itself. The
// position is relative to the parent's anchor.
GameObject* Rect(GameObject& parent, const char* name, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name, &parent);
  auto* rect = engine::RectTransform::Of(go);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return go;
}

// Not a raycast target, so the picture does not catch taps meant for what lies behind it.
engine::Image* Box(GameObject& parent, const char* name, Vector2 position, Vector2 size, Color color,
                   const std::string& sprite = {}) {
  auto* image = Rect(parent, name, position, size)->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetSprite({sprite});
  image->SetRaycastTarget(false);
  return image;
}

// Creates two images, the back first so that the fill draws over it. Only the fill is returned;
// the back, named for example "MoneyBarBack", never changes afterwards. The fill starts empty and
// grows from the left.
engine::Image* Bar(GameObject& parent, const char* name, Vector2 position, Vector2 size, Color fill) {
  Box(parent, (std::string(name) + "Back").c_str(), position, size, Color::FromBytes(40, 30, 22, 200));
  engine::Image* bar = Box(parent, name, position, size, fill);
  bar->SetFillMethod(engine::FillMethod::Horizontal);
  bar->SetFillOrigin(engine::OriginHorizontal::Left);
  bar->SetFillAmount(0);
  return bar;
}

// Wrapping is off, so a long number stays on one line instead of breaking into a second. White is
// only the start colour; the badge's text replaces it.
engine::Text* Label(GameObject& parent, const char* name, Vector2 position, Vector2 size, float fontSize,
                    engine::Alignment alignment) {
  auto* text = Rect(parent, name, position, size)->AddComponent<engine::Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(alignment);
  text->SetWrap(false);
  text->SetColor(Color::White());
  text->SetRaycastTarget(false);
  return text;
}

void StatusBar(GameObject& root) {
  const float w = S::kWidth;
  const float h = S::kHeight;
  engine::RectTransform::Of(&root)->SetSizeDelta({w, h});
  root.AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace)->SetSortingOrder(kCanvasOrder);
  auto* view = root.AddComponent<BranchProductStatusUI>();

  // Children draw in order: the glow and the rim behind the panel.
  GameObject* glow = Box(root, "Glow", {0, 0}, {w + 0.16f, h + 0.16f}, Color::FromBytes(255, 214, 64, 230))->gameObject();
  glow->SetActive(false);
  // The rim reaches 0.05 past the panel on each side and the glow 0.08, so with both on a band of
  // glow still shows outside the rim.
  GameObject* rim = Box(root, "RainRim", {0, 0}, {w + 0.1f, h + 0.1f}, Color::FromBytes(80, 170, 255, 230))->gameObject();
  rim->SetActive(false);
  Box(root, "Panel", {0, 0}, {w, h}, Color::FromBytes(58, 37, 20, 215));

  // With a height of 0.62 the icon is 0.52 square and its centre lies at x = -1.3 + 0.05 + 0.26 =
  // -0.99, which leaves a margin of 0.05 to the panel's edges.
  const float iconSize = h - 0.1f;
  const Vector2 iconAt{-w / 2 + 0.05f + iconSize / 2, 0};
  view->fruitIcon = Box(root, "FruitIcon", iconAt, {iconSize, iconSize}, Color::White());
  // Same place and size as the icon before it and drawn above it.
  view->fruitIconBW = Box(root, "FruitIconBW", iconAt, {iconSize, iconSize}, Color::White());

  // The room right of the icon, with 0.06 kept free at both ends: left = -0.99 + 0.26 + 0.06 =
  // -0.67, barWidth = 1.3 - 0.06 + 0.67 = 1.91 and the centre barX = 0.285.
  const float left = iconAt.x + iconSize / 2 + 0.06f;
  const float barWidth = w / 2 - 0.06f - left;
  const float barX = left + barWidth / 2;
  view->productionProfit = Label(root, "ProductionProfit", {barX, 0.13f}, {barWidth, 0.26f}, 0.22f, engine::Alignment::MiddleLeft);
  view->barFill = Bar(root, "MoneyBar", {barX, -0.06f}, {barWidth, 0.1f}, Color::FromBytes(250, 200, 40));
  view->fruitsProductionFill = Bar(root, "FruitBar", {barX, -0.2f}, {barWidth * 0.6f, 0.08f}, Color::FromBytes(120, 200, 70));
  view->productionCapacity = Label(root, "ProductionCapacity", {w / 2 - 0.35f, -0.19f}, {0.6f, 0.2f}, 0.16f,
                                   engine::Alignment::MiddleRight);

  // The badge sits on the bar's right end; its holder stays active so its animator runs.
  GameObject* badge = Rect(root, "PowerRainBadge", {w / 2, h / 2}, {0.5f, 0.5f});
  // The pictures start inactive, so no level shows before a trigger arrives.
  for (int level = 1; level <= kLevels; ++level) {
    const std::string name = "Level_" + std::to_string(level);
    Box(*badge, name.c_str(), {0, 0}, {0.5f, 0.5f}, Color::White(), "Badges/" + name)->gameObject()->SetActive(false);
  }
  // Created after the pictures, so it draws on top of whichever one is active.
  view->multiplierText = Label(*badge, "MultiplierText", {0, -0.03f}, {0.5f, 0.3f}, 0.17f, engine::Alignment::MiddleCenter);
  view->multiplierText->SetColor(Color::FromBytes(20, 40, 90));
  view->multiplierText->gameObject()->SetActive(false);
  // Each animator sits on the parent of the objects its clips name: the levels are children of the
  // badge, the glow and the rim children of the root.
  view->multiplierAnimator = badge->AddComponent<engine::Animator>(BadgeController());
  view->animator = root.AddComponent<engine::Animator>(StatusController());
}

}  // namespace

void BranchStatusTemplates::Register() {
  // The lambda captures nothing, so it depends on no object's lifetime; each run works only on the
  // root it is given.
  engine::Templates::Register(kBranchStatusBar, [](GameObject& root) { StatusBar(root); });
}

}  // namespace Plumvale2::GameEconomy::UI
