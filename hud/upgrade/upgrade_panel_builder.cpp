/*
 * Assembles the upgrade panel from code: a screen canvas with the touch card, the quantity button
 * and the close button, plus a holder on the world canvas for the branch and grow-tree buttons.
 * Build registers the templates, creates the objects, then adds UpgradeUI and hands it the parts
 * and template names. The branch and grow-tree buttons are not made here; UpgradeUI takes them
 * from the pool by template name. The animator controllers are each built once and shared, and
 * their trigger and state names have to match those the views use.
 */
#include "hud/upgrade/upgrade_panel_builder.h"

#include <string>

#include "engine/animation_clip.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "engine/vector.h"
#include "hud/upgrade/grow_tree_button_ui.h"
#include "hud/upgrade/touch_upgrade_ui.h"
#include "hud/upgrade/upgrade_button_ui.h"
#include "hud/upgrade/upgrade_multiplier_button_ui.h"
#include "hud/upgrade/upgrade_popup_animations.h"
#include "hud/upgrade/upgrade_stars_indicator.h"
#include "hud/upgrade/upgrade_ui.h"
#include "localization/text_localize.h"

namespace Plumvale2::GameEconomy::UI {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Element;
using engine::ui::Stretched;
using KorvixGames::VellumLocalization::UI::TextLocalize;
using Plumvale2::Popups::UpgradePopup::UpgradePopupAnimations;
using B = UpgradePanelBuilder;

const Color kPanel = Color::FromBytes(250, 246, 236);
const Color kInk = Color::FromBytes(60, 52, 40);
const Color kBuy = Color::FromBytes(76, 160, 80);
const Color kLevel = Color::FromBytes(60, 52, 40);
const Color kGrow = Color::FromBytes(232, 140, 48);
const Color kLock = Color::FromBytes(90, 90, 96);
const Color kBarBack = Color::FromBytes(200, 190, 170);
const Color kMultiplier = Color::FromBytes(70, 120, 190);
const Color kClose = Color::FromBytes(226, 214, 190);

// Adds a text that ignores raycasts, so a text stretched over a button does not take the taps
// meant for the button.
engine::Text* TextOn(GameObject* go, float fontSize, Color color, engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  auto* text = go->AddComponent<engine::Text>();
  text->SetFontSize(fontSize);
  text->SetColor(color);
  text->SetAlignment(alignment);
  text->SetRaycastTarget(false);
  return text;
}

// A fixed label in the player's language.
void Label(GameObject* go, const std::string& key, float fontSize, Color color,
           engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  // The key itself is set as the text first; TextLocalize gets the same key and is the part that
  // deals with the translation.
  TextOn(go, fontSize, color, alignment)->SetText(key);
  go->AddComponent<TextLocalize>(key);
}

// The image gives the button its coloured surface. Its raycast setting is left alone, unlike the
// decorative images in this file, which switch it off.
engine::Button* ButtonOn(GameObject* go, Color color) {
  go->AddComponent<engine::Image>()->SetColor(color);
  return go->AddComponent<engine::Button>();
}

// Makes a clip with a single key at time 0 that switches the object at the path on or off. The
// path has to match the object's name below the animator, so renaming that object means changing
// the clip too.
std::shared_ptr<engine::AnimationClip> Shows(const std::string& name, const std::string& path, bool active) {
  auto clip = std::make_shared<engine::AnimationClip>(name, 0.05f);
  clip->AddActiveKey(path, 0, active);
  return clip;
}

// One state per trigger, entered from any state (again from itself), so the last trigger wins.
void StatePerTrigger(engine::AnimatorController& graph, const std::string& trigger, const std::string& state,
                     std::shared_ptr<const engine::AnimationClip> clip = nullptr) {
  // The parameter is declared before the transition that tests it. Without a clip the state
  // changes nothing by itself and serves as a marker that other code can query.
  graph.AddParameter(trigger, engine::AnimatorParameterType::Trigger);
  graph.AddState(state, std::move(clip));
  graph.AddAnyStateTransition(state).If(trigger).ToSelf();
}

// The root is itself the buy button, with the price stretched over it. The level sits on a second
// button, a child of the root, so the two raise separate clicks. UpgradeUI later renames the root
// and both texts for the branch, so the names given here last only until the copy is used.
void BuildUpgradeButton(GameObject& root) {
  engine::RectTransform::Of(&root)->SetSizeDelta({230, 84});
  auto* view = root.AddComponent<UpgradeButtonUI>();
  view->UpgradeButton = ButtonOn(&root, kBuy);
  view->UpgradeButtonText = TextOn(Stretched("UpgradeButtonPrice", &root), 36, Color::White());
  GameObject* info = Element("UpgradeButtonInfo", &root, {0, 68}, {150, 50});
  view->InfoButton = ButtonOn(info, kLevel);
  view->InfoButtonText = TextOn(Stretched("UpgradeButtonLevel", info), 30, Color::White());
}

// The price and the lock are both children of the root button, and the lock covers the whole of it
// when active. The rank label and number are children of the lock, so they appear and vanish with
// it.
void BuildGrowTreeButton(GameObject& root) {
  engine::RectTransform::Of(&root)->SetSizeDelta({320, 100});
  auto* view = root.AddComponent<GrowTreeButtonUI>();
  view->GrowTreeButton = ButtonOn(&root, kGrow);
  view->Text = TextOn(Stretched(B::kGrowTreePrice, &root), 38, Color::White());
  GameObject* lock = Stretched(B::kGrowTreeLock, &root);
  auto* shade = lock->AddComponent<engine::Image>();
  shade->SetColor(kLock);
  // The shade is only a picture: taps pass through it to the button, whose own state decides
  // whether they count.
  shade->SetRaycastTarget(false);
  Label(Element("GrowTreeRankLabel", lock, {-40, 0}, {200, 80}), "upgrade_rank_needed", 34, Color::White(),
        engine::Alignment::MiddleRight);
  view->TreeRankToUnlock = TextOn(Element(B::kGrowTreeRank, lock, {100, 0}, {80, 80}), 40, Color::White());
  // Starts hidden; from then on the Locked and Unlocked clips of the animator switch it.
  lock->SetActive(false);
  // The animator belongs on the root because its clips address the lock by the bare name
  // kGrowTreeLock, which makes the lock a direct child of the animator's object.
  view->GrowButtonAnimator = root.AddComponent<engine::Animator>(B::GrowButtonAnimatorController());
}

// Builds the card and fills the handles of TouchUpgradeUI as each part is made. Fixed captions go
// through Label and are translated; the value texts use TextOn, start without text and are left to
// the view.
TouchUpgradeUI* BuildTouchCard(GameObject* parent) {
  GameObject* card = Element(B::kTouchCard, parent, {-170, -600}, {680, 300});
  card->AddComponent<engine::Image>()->SetColor(kPanel);
  auto* view = card->AddComponent<TouchUpgradeUI>();
  Label(Element("TouchUpgradeTitle", card, {-110, 112}, {420, 60}), "upgrade_touch_title", 40, kInk,
        engine::Alignment::MiddleLeft);
  Label(Element("TouchUpgradeLevelLabel", card, {170, 112}, {140, 60}), "upgrade_touch_level", 32, kInk,
        engine::Alignment::MiddleRight);
  view->TextLevel = TextOn(Element(B::kTouchLevel, card, {285, 112}, {80, 60}), 40, kInk);

  GameObject* stars = Element(B::kTouchStars, card, {-170, 48}, {300, 56});
  auto* indicator = stars->AddComponent<UpgradeStarsIndicator>();
  for (int i = 0; i < UpgradeStarsIndicator::kStarCount; ++i) {
    // Spaces the stars evenly around the middle of the row: i = 0 gives x = -120, i = 2 gives 0
    // and i = 4 gives 120. With a width of 52 and a step of 60, 8 units remain between neighbours.
    // The spacing is written for five stars, so a different kStarCount needs new numbers. Object
    // names count from 1.
    auto* star = Element("TouchUpgradeStar" + std::to_string(i + 1), stars, {-120.0f + 60.0f * i, 0}, {52, 52})
                     ->AddComponent<engine::Image>();
    // Shown empty until the indicator's LateUpdate picks the sprites.
    star->SetSprite({UpgradeStarsIndicator::kEmptyStarSprite});
    star->SetRaycastTarget(false);
    indicator->Stars[static_cast<std::size_t>(i)] = star;
  }
  // The card view and the indicator share one animator: what is set on it through the view is what
  // the indicator reads back to draw the stars.
  view->StarsAnimator = indicator->StarsAnimator = stars->AddComponent<engine::Animator>(B::StarsAnimatorController());

  GameObject* bar = Element("TouchUpgradeBar", card, {-110, -8}, {420, 30});
  auto* back = bar->AddComponent<engine::Image>();
  back->SetColor(kBarBack);
  back->SetRaycastTarget(false);
  auto* fill = Stretched(B::kTouchBarFill, bar)->AddComponent<engine::Image>();
  fill->SetColor(kBuy);
  // The bar grows from left to right with the fill amount and starts empty at 0; the back image
  // behind it stays at full width.
  fill->SetFillMethod(engine::FillMethod::Horizontal);
  fill->SetFillOrigin(engine::OriginHorizontal::Left);
  fill->SetFillAmount(0);
  fill->SetRaycastTarget(false);
  view->UpgradesBar = fill;

  Label(Element("TouchUpgradeCapacityLabel", card, {-210, -68}, {220, 50}), "upgrade_touch_capacity", 30, kInk,
        engine::Alignment::MiddleLeft);
  view->TouchCollectCapacity =
      TextOn(Element(B::kTouchCapacity, card, {0, -68}, {200, 50}), 34, kInk, engine::Alignment::MiddleLeft);
  Label(Element("TouchUpgradeIncrementLabel", card, {-210, -116}, {220, 50}), "upgrade_touch_increment", 30, kInk,
        engine::Alignment::MiddleLeft);
  view->UpgradeValueIncrement =
      TextOn(Element(B::kTouchIncrement, card, {0, -116}, {200, 50}), 34, kBuy, engine::Alignment::MiddleLeft);

  // The cost is stretched over the buy button, so the whole 200 by 120 area shows it and takes the
  // tap.
  GameObject* buy = Element(B::kTouchButton, card, {220, -78}, {200, 120});
  view->UpgradeButton = ButtonOn(buy, kBuy);
  view->UpgradeCostText = TextOn(Stretched(B::kTouchCost, buy), 34, Color::White());
  return view;
}

UpgradeMultiplierButtonUI* BuildMultiplierButton(GameObject* parent) {
  GameObject* go = Element(B::kMultiplierButton, parent, {350, -528}, {300, 144});
  auto* view = go->AddComponent<UpgradeMultiplierButtonUI>();
  view->Button = ButtonOn(go, kMultiplier);
  GameObject* label = Stretched(B::kMultiplierLabel, go);
  // Starts with the key for Single, which is also the initial currentState of the button, so the
  // label and the stored state agree before the first click.
  TextOn(label, 64, Color::White())->SetText(UpgradeMultiplierButtonUI::LabelKey(::GameEconomy::UpgradeMultiplierState::Single));
  view->ButtonText = label->AddComponent<TextLocalize>(UpgradeMultiplierButtonUI::LabelKey(::GameEconomy::UpgradeMultiplierState::Single));
  // Sits on the button object itself; SetMultiplier fires its triggers.
  view->MultiplierAnimator = go->AddComponent<engine::Animator>(B::MultiplierAnimatorController());
  return view;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> UpgradePanelBuilder::GrowButtonAnimatorController() {
  // A function-local static: the lambda runs on the first call and later calls return the same
  // graph, so pooled copies of the button share one controller. It is handed out as const because
  // a change would reach all of them.
  static const auto controller = [] {
    using Animations::GrowTreeButtonAnimations;
    auto graph = std::make_shared<engine::AnimatorController>();
    // Has no clip, so it leaves the lock object as it was built.
    graph->AddState("Idle");
    // The trigger's name doubles as the state's name, here and for the unlocked state.
    StatePerTrigger(*graph, GrowTreeButtonAnimations::LOCKED_ANIMATION, GrowTreeButtonAnimations::LOCKED_ANIMATION,
                    Shows("Locked", kGrowTreeLock, true));
    StatePerTrigger(*graph, GrowTreeButtonAnimations::UNLOCKED_ANIMATION,
                    GrowTreeButtonAnimations::UNLOCKED_ANIMATION, Shows("Unlocked", kGrowTreeLock, false));
    return graph;
  }();
  return controller;
}

std::shared_ptr<const engine::AnimatorController> UpgradePanelBuilder::StarsAnimatorController() {
  static const auto controller = [] {
    auto graph = std::make_shared<engine::AnimatorController>();
    // An integer beside the triggers: UpgradeStarsIndicator reads it as the number of filled
    // stars, while the state gives only their colour.
    graph->AddParameter(UpgradePopupAnimations::STARS_NUMBER, engine::AnimatorParameterType::Int);
    // These states carry no clips. UpgradeStarsIndicator asks which one is current and chooses the
    // sprite itself.
    StatePerTrigger(*graph, UpgradePopupAnimations::BRONZE_STAR, UpgradePopupAnimations::BRONZE_STATE);
    StatePerTrigger(*graph, UpgradePopupAnimations::SILVER_STAR, UpgradePopupAnimations::SILVER_STATE);
    StatePerTrigger(*graph, UpgradePopupAnimations::GOLD_STAR, UpgradePopupAnimations::GOLD_STATE);
    return graph;
  }();
  return controller;
}

std::shared_ptr<const engine::AnimatorController> UpgradePanelBuilder::MultiplierAnimatorController() {
  static const auto controller = [] {
    using State = ::GameEconomy::UpgradeMultiplierState;
    auto graph = std::make_shared<engine::AnimatorController>();
    // Lists just the states AnimatorTrigger accepts. Adding Max would throw std::out_of_range
    // while the controller is being built.
    for (State state : {State::Single, State::Five, State::Ten, State::TwentyFive})
      StatePerTrigger(*graph, UpgradeMultiplierButtonUI::AnimatorTrigger(state),
                      UpgradeMultiplierButtonUI::AnimatorTrigger(state));
    return graph;
  }();
  return controller;
}

// Ties each template name to the function that builds a copy. Build gives the same two names to
// the view, which asks the pool for them.
void UpgradePanelBuilder::RegisterTemplates() {
  engine::Templates::Register(kUpgradeButtonTemplate, BuildUpgradeButton);
  engine::Templates::Register(kGrowTreeButtonTemplate, BuildGrowTreeButton);
}

Plumvale2::Hud::IUpgradePanel* UpgradePanelBuilder::Build(engine::Scene& scene, GameObject& worldCanvas) {
  RegisterTemplates();

  GameObject* holder = GameObject::Create(kButtonsHolder, &worldCanvas);
  // Shrinks canvas units to world units: 16 / 1920 is about 0.0083, so a branch button 230 units
  // wide covers about 1.92 world units.
  holder->GetTransform().SetLocalScale({kWorldUnitsPerCanvasUnit, kWorldUnitsPerCanvasUnit, 1});

  GameObject* root = scene.CreateObject(kUpgradeCanvas);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // Shown while built, so that its parts wake; the view hides it when it starts.
  GameObject* modal = Stretched(kModal, root);
  TouchUpgradeUI* card = BuildTouchCard(modal);
  UpgradeMultiplierButtonUI* multiplier = BuildMultiplierButton(modal);
  GameObject* close = Element(kCloseButton, modal, {350, -690}, {300, 120});
  auto* closeButton = ButtonOn(close, kClose);
  Label(Stretched("UpgradeCloseLabel", close), "upgrade_close", 44, kInk);

  auto* view = root->AddComponent<UpgradeUI>();
  view->upgradeButtonTemplate = kUpgradeButtonTemplate;
  view->growTreeButtonTemplate = kGrowTreeButtonTemplate;
  // The holder hangs under the world canvas, not under the modal, so hiding the modal does not
  // hide its buttons; the view sends them back to the pool when it closes.
  view->branchUpgradeButtonsHolder = holder;
  view->modal = modal;
  view->closeUpgradeUI = closeButton;
  // UpgradeUI::Awake passes this button and the touch card to its controller, once, so replacing
  // either handle later does not reach the controller.
  view->upgradeMultiplierButton = multiplier;
  view->touchUpgradeUI = card;
  return view;
}

}  // namespace Plumvale2::GameEconomy::UI
