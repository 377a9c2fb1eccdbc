/*
 * Builds the power rain and landmarks screens in code: the landmarks in the world, the rain
 * overlay, the two bottom panels and the cooldown view of the power rain button. Small helpers
 * place rectangles and add labels, fills, buttons and trigger-driven animator graphs. The screen
 * functions gather pointers to the parts they make and hand them to a view component added last,
 * when the set is complete. Build calls them in order, links the two panels so that opening one
 * hides the other, and settles which button carries the cooldown. Panel contents, the rain group
 * and the world landmarks start inactive under holders that stay active, so the views can switch
 * them on.
 */
#include "features/ui/feature_screens_builder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/fill_method.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "features/landmark_enum.h"
#include "features/ui/landmark_graphics_controller.h"
#include "features/ui/landmark_graphics_item.h"
#include "features/ui/landmarks_ui.h"
#include "features/ui/power_rain_animations.h"
#include "features/ui/power_rain_button.h"
#include "features/ui/power_rain_ui.h"
#include "features/ui/rain_effects.h"
#include "localization/text_localize.h"
#include "overseers/ui/fruit_cost_ui.h"

namespace Plumvale2::FeaturesUI {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using B = FeatureScreensBuilder;
using PowerRain::UI::PowerRainAnimations;

const Color kPanel = Color::FromBytes(40, 30, 48, 235);
const Color kRow = Color::FromBytes(62, 48, 74, 255);
const Color kInk = Color::White();
const Color kGold = Color::FromBytes(255, 214, 90);
const Color kGreen = Color::FromBytes(92, 150, 72);
const Color kBlue = Color::FromBytes(86, 170, 230);
const Color kDark = Color::FromBytes(24, 18, 30, 255);
// An alpha of 60 out of 255 is about 24 percent, so the veil tints the screen and leaves the game
// visible beneath it.
const Color kRain = Color::FromBytes(120, 170, 255, 60);

// The bottom bar's height: the panels open above it.
constexpr float kBottomBarHeight = 210;
// Two cells of width 145 at a step of 150 take 295 of the 300 units in a row's cost group.
constexpr int kFruitCellsPerRow = 2;
// Sets the number of pips in a row and also the last level trigger, both in the row's graph and in
// the world's, so the three change together.
constexpr int kLevelPips = 5;
constexpr int kDropCount = 24;

// Both anchors are the same point, so the size delta is the object's real size and the position is
// the offset from that point to the pivot. Up is positive: things hung from the top edge take a
// negative y.
GameObject* Anchored(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                     Vector2 pivot) {
  GameObject* go = GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Of(go);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return go;
}
// Uses the anchor as the pivot too, which keeps the object inside its parent at that edge. Anchor
// {1, 1} with position {-20, -20} puts the object's top right corner 20 units in from the
// parent's.
GameObject* Anchored(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  return Anchored(name, parent, anchor, position, size, anchor);
}

// Over the whole parent; its pivot is the parent's, so it covers the parent whatever that is.
GameObject* Stretched(const std::string& name, GameObject* parent) {
  GameObject* go = GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Of(go);
  rt->SetPivot(engine::RectTransform::Of(parent)->Pivot());
  rt->SetAnchors({0, 0}, {1, 1});
  // With the anchors on opposite corners the size delta is added to the parent's size, so zero
  // means exactly as large, and the object follows when the parent is resized.
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  return go;
}

// Labels ignore raycasts, so a press on a button's caption lands on the button beneath it.
engine::Text* Label(GameObject* go, const std::string& text, float fontSize, Color color,
                    engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetAlignment(alignment);
  t->SetRaycastTarget(false);
  return t;
}

// The Text is added before the TextLocalize, which therefore finds it on the same object. Until a
// translation is set the text is the key itself, and wrapping leaves room for longer translations.
engine::Text* LocalizedLabel(GameObject* go, const std::string& key, float fontSize, Color color) {
  engine::Text* t = Label(go, key, fontSize, color);
  t->SetWrap(true);
  go->AddComponent<KorvixGames::VellumLocalization::UI::TextLocalize>(key);
  return t;
}

// Starts empty at fill amount 0; the view that receives the image raises the amount. It takes no
// raycasts, so a bar laid over a button does not block it.
engine::Image* Fill(GameObject* go, Color color) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetFillMethod(engine::FillMethod::Horizontal);
  image->SetFillAmount(0);
  image->SetRaycastTarget(false);
  return image;
}

// Unlike the decorative images, this one keeps its raycast target as it is, since the button needs
// a graphic that presses can hit.
engine::Button* ButtonOn(GameObject* go, Color color) {
  go->AddComponent<engine::Image>()->SetColor(color);
  return go->AddComponent<engine::Button>();
}

// A graph with one state per trigger, each entered from any state. The idle state may be one of
// the triggers' (the button starts "Off"); it is declared once.
std::shared_ptr<engine::AnimatorController> TriggerGraph(const std::vector<std::string>& triggers,
                                                         const std::string& idle = "Idle") {
  auto graph = std::make_shared<engine::AnimatorController>();
  // These clips have no tracks, so entering a state changes no property by itself. The idle clip
  // is the only one that loops.
  graph->AddState(idle, std::make_shared<engine::AnimationClip>(idle, 1.0f, true));
  for (const std::string& trigger : triggers) {
    graph->AddParameter(trigger, engine::AnimatorParameterType::Trigger);
    // Only the state is skipped for a trigger that is also the idle name; its parameter and
    // transition are still added, so the graph can return there. The triggers 2x, 4x, 8x and 16x
    // with the default idle give five states, four parameters and four transitions.
    if (trigger != idle) graph->AddState(trigger, std::make_shared<engine::AnimationClip>(trigger, 0.25f));
    graph->AddAnyStateTransition(trigger).If(trigger);
  }
  return graph;
}

// Both ends are included: 0 to 5 gives six names, Level_0 to Level_5. The list is empty when from
// is greater than to.
std::vector<std::string> LevelTriggers(int from, int to) {
  std::vector<std::string> triggers;
  for (int level = from; level <= to; ++level) triggers.push_back("Level_" + std::to_string(level));
  return triggers;
}

// A landmark appearing: it grows from nothing.
std::shared_ptr<const engine::AnimatorController> WorldLandmarkGraph() {
  // Built on the first call and then shared by the animators of all world landmarks. It is handed
  // out as const, so no landmark can change the graph under the others.
  static const auto graph = [] {
    auto g = TriggerGraph(LevelTriggers(1, kLevelPips));
    constexpr float kPop = 0.5f;
    auto in = std::make_shared<engine::AnimationClip>(Landmarks::UI::LandmarkGraphicsController::LANDMARK_IN_ANIMATION, kPop);
    // Runs from scale 0 at 0 s to scale 1 at 0.5 s. Both axes use the same curve, so the picture
    // keeps its proportions while it grows.
    const auto grow = engine::AnimationCurve::EaseInOut(0, 0, kPop, 1);
    in->AddTrack("", engine::AnimatedProperty::LocalScaleX, grow);
    in->AddTrack("", engine::AnimatedProperty::LocalScaleY, grow);
    // Added by hand because TriggerGraph makes clips without tracks. The parameter, the state and
    // the transition must carry the same name, or the trigger leads nowhere.
    g->AddParameter(Landmarks::UI::LandmarkGraphicsController::LANDMARK_IN_ANIMATION,
                    engine::AnimatorParameterType::Trigger);
    g->AddState(Landmarks::UI::LandmarkGraphicsController::LANDMARK_IN_ANIMATION, in);
    g->AddAnyStateTransition(Landmarks::UI::LandmarkGraphicsController::LANDMARK_IN_ANIMATION)
        .If(Landmarks::UI::LandmarkGraphicsController::LANDMARK_IN_ANIMATION);
    return std::shared_ptr<const engine::AnimatorController>(g);
  }();
  return graph;
}

}  // namespace

// Each call makes a separate canvas object in the scene, so the rain and the panels are layered by
// sorting order and not by the order in which they are built.
engine::GameObject& FeatureScreensBuilder::ScreenCanvas(engine::Scene& scene, const char* name, int sortingOrder) {
  GameObject* go = scene.CreateObject(name);
  go->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
  return *go;
}

namespace {

// Appends one row to the container and returns its view. The landmark's name is put into the names
// of the row and its main parts, so that a row's objects can be found by landmark.
Landmarks::UI::LandmarkGraphicsItem* BuildLandmarkRow(GameObject& container, LandmarkEnum landmark,
                                                      std::shared_ptr<KorvixGames::ICredits> credits,
                                                      std::shared_ptr<Plumvale2::Localization::ILocalization> localization) {
  constexpr float kRowHeight = 112;
  constexpr float kRowGap = 8;
  const std::string name(Landmarks::LandmarkEnumName(landmark));
  // Counted before the row is created, so the first row gets 0. Rows are 120 units apart (112 plus
  // a gap of 8), which puts the third at -240. This holds only while the container has nothing but
  // rows and none is removed between calls.
  const float index = static_cast<float>(container.Children().size());
  GameObject* row = Anchored(B::kLandmarkRowPrefix + name, &container, {0.5f, 1},
                             {0, -index * (kRowHeight + kRowGap)}, {980, kRowHeight}, {0.5f, 1});
  row->AddComponent<engine::Image>()->SetColor(kRow);
  row->GetComponent<engine::Image>()->SetRaycastTarget(false);

  Landmarks::UI::LandmarkGraphicsItem::References refs;
  GameObject* picture = Anchored("LandmarkImage_" + name, row, {0, 0.5f}, {10, 0}, {100, 100});
  refs.landmarkImage = picture->AddComponent<engine::Image>();
  refs.landmarkImage->SetRaycastTarget(false);
  refs.landmarkTitle =
      Label(Anchored(B::kLandmarkTitlePrefix + name, row, {0, 1}, {125, -8}, {430, 50}), "", 36, kInk,
            engine::Alignment::MiddleLeft);
  GameObject* levelBar = Anchored("LandmarkLevelBar_" + name, row, {0, 0}, {125, 14}, {200, 30});
  // The row's graph begins at Level_0, one level below the world's, so a row can also show a
  // landmark that has no level yet.
  refs.levelBarAnimator = levelBar->AddComponent<engine::Animator>(TriggerGraph(LevelTriggers(0, kLevelPips)));
  // Pips are 32 wide at a step of 40, so the fifth runs from 160 to 192 within the bar's 200. They
  // are stored from left to right, so index i is the pip of level i + 1.
  for (int i = 0; i < kLevelPips; ++i) {
    auto* pip = Anchored("LandmarkLevelPip" + std::to_string(i + 1), levelBar, {0, 0.5f},
                         {static_cast<float>(i) * 40, 0}, {32, 24})
                    ->AddComponent<engine::Image>();
    pip->SetRaycastTarget(false);
    refs.levelPips.push_back(pip);
  }
  GameObject* cells = Anchored("LandmarkFruitCosts_" + name, row, {0, 0}, {345, 8}, {300, 50});
  refs.fruitCostUiGroup = cells;
  for (int i = 0; i < kFruitCellsPerRow; ++i) {
    GameObject* cell = Anchored("LandmarkFruitCostCell" + std::to_string(i + 1), cells, {0, 0.5f},
                                {static_cast<float>(i) * 150, 0}, {145, 50});
    auto* icon = Anchored("FruitCostIcon", cell, {0, 0.5f}, {0, 0}, {44, 44})->AddComponent<engine::Image>();
    icon->SetRaycastTarget(false);
    engine::Text* text = Label(Anchored("FruitCostText", cell, {0, 0.5f}, {48, 0}, {100, 44}), "", 28, kInk,
                               engine::Alignment::MiddleLeft);
    // Each cell gets its own copy of the credits pointer, so it must not be moved inside the loop;
    // localization is used once and can be moved at the end.
    refs.fruitCostUis.push_back(cell->AddComponent<Landmarks::UI::FruitCostUI>(credits, icon, text));
  }
  GameObject* buy = Anchored(B::kLandmarkBuyButtonPrefix + name, row, {1, 0.5f}, {-12, 0}, {260, 90});
  refs.buyButton = ButtonOn(buy, kGreen);
  // The caption starts empty and covers the whole button, centred, so its text can change length
  // without a new layout.
  refs.buyText = Label(Stretched(B::kLandmarkBuyTextPrefix + name, buy), "", 40, kInk);
  return row->AddComponent<Landmarks::UI::LandmarkGraphicsItem>(refs, std::move(localization));
}

}  // namespace

// The cooldown bar and the "Off"/"On" animator on the bar's button, and the view beside it.
PowerRain::UI::PowerRainButton* FeatureScreensBuilder::BuildPowerRainButton(GameObject& holder, engine::Button& slot) {
  // Adds a child and an Animator to the slot's own object, so call it once per slot; a second call
  // would put a second bar and Animator there.
  GameObject* button = slot.gameObject();
  GameObject* track = Anchored("PowerRainCooldownTrack", button, {0.5f, 0}, {0, 10}, {170, 22}, {0.5f, 0});
  track->AddComponent<engine::Image>()->SetColor(kDark);
  track->GetComponent<engine::Image>()->SetRaycastTarget(false);
  engine::Image* bar = Fill(Stretched(B::kPowerRainCooldownBar, track), kBlue);
  // Ready is both the idle state and a trigger, so the button starts ready and can come back to it
  // after raining.
  auto* animator = button->AddComponent<engine::Animator>(
      TriggerGraph({PowerRainAnimations::PowerRainButtonReady, PowerRainAnimations::PowerRainButtonRaining},
                   PowerRainAnimations::PowerRainButtonReady));
  // The view gets an object of its own under the holder and reaches the slot only through its
  // references.
  GameObject* view = GameObject::Create(B::kPowerRainButtonView, &holder);
  return view->AddComponent<PowerRain::UI::PowerRainButton>(
      PowerRain::UI::PowerRainButton::References{animator, bar, &slot});
}

PowerRain::UI::PowerRainUI* FeatureScreensBuilder::BuildPowerRainPanel(GameObject& canvas) {
  GameObject* holder = GameObject::Create(B::kPowerRainPanel, &canvas);
  // The content's lower edge sits 230 units above the holder's anchor point: the bar's 210 and a
  // gap of 20.
  GameObject* content =
      Anchored(B::kPowerRainPanelContent, holder, {0.5f, 0}, {0, kBottomBarHeight + 20}, {1000, 760}, {0.5f, 0});
  content->AddComponent<engine::Image>()->SetColor(kPanel);

  LocalizedLabel(Anchored("PowerRainTitle", content, {0.5f, 1}, {0, -30}, {760, 90}), "power_rain_title", 60, kGold);
  GameObject* closeObject = Anchored(B::kPowerRainCloseButton, content, {1, 1}, {-20, -20}, {100, 100});
  PowerRain::UI::PowerRainUI::References refs;
  refs.content = content;
  refs.closeButton = ButtonOn(closeObject, kRow);
  Label(Stretched("PowerRainCloseLabel", closeObject), "X", 56, kInk);

  // The multiplier bar: four steps, lit up to the coming rain's multiplier.
  GameObject* bar = Anchored(B::kMultiplierBar, content, {0.5f, 1}, {0, -150}, {880, 190}, {0.5f, 1});
  refs.multiplierText = Label(Anchored(B::kMultiplierText, bar, {0.5f, 1}, {0, 0}, {880, 90}), "2x", 76, kGold);
  // Doubles on each turn, giving 2, 4, 8 and 16 at x 10, 230, 450 and 670. The last step ends at
  // 870, which leaves 10 units free on both sides of the 880 wide bar.
  int value = 2;
  for (int i = 0; i < 4; ++i, value *= 2) {
    const std::string step = std::to_string(value) + "x";
    GameObject* go = Anchored("PowerRainMultiplierStep" + step, bar, {0, 0}, {10.0f + i * 220, 0}, {200, 80}, {0, 0});
    auto* image = go->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    // Stored in rising order, so index 0 is the 2x step and index 3 the 16x step.
    refs.multiplierSteps.push_back(image);
    Label(Stretched("PowerRainMultiplierStepLabel" + step, go), step, 44, kInk);
  }
  // The trigger names are the same texts as the step labels built above; a changed multiplier has
  // to be changed in both places.
  refs.AdsMultiplierBarAnimator = bar->AddComponent<engine::Animator>(TriggerGraph({"2x", "4x", "8x", "16x"}));

  // The video group: the button while videos can be watched, the label at three.
  GameObject* group = Anchored(B::kRewardedGroup, content, {0.5f, 0.5f}, {0, -90}, {880, 150}, {0.5f, 0.5f});
  refs.RewardedGroupAnimator = group->AddComponent<engine::Animator>(
      TriggerGraph({PowerRainAnimations::PowerRainRewardedAvailable, PowerRainAnimations::PowerRainRewardedMAX},
                   PowerRainAnimations::PowerRainRewardedAvailable));
  // The watch button and the MAX label both cover the whole group, so only one of them may be
  // active at a time.
  GameObject* watch = Stretched(B::kWatchAdButton, group);
  refs.watchAdButton = ButtonOn(watch, kBlue);
  LocalizedLabel(Stretched("PowerRainWatchAdLabel", watch), "power_rain_watch_video", 44, kInk);
  GameObject* max = Stretched(B::kMaxLabel, group);
  max->AddComponent<engine::Image>()->SetColor(kRow);
  max->GetComponent<engine::Image>()->SetRaycastTarget(false);
  LocalizedLabel(Stretched("PowerRainMaxText", max), "power_rain_max", 44, kGold);
  // Matches the group's idle state, in which videos are still available.
  max->SetActive(false);

  GameObject* make = Anchored(B::kMakeRainButton, content, {0.5f, 0}, {0, 40}, {880, 170}, {0.5f, 0});
  refs.makeRainButton = ButtonOn(make, kGreen);
  LocalizedLabel(Stretched("PowerRainMakeRainLabel", make), "power_rain_make_rain", 56, kInk);

  // Only the content is switched off. The view sits on the holder, which stays active, and opens
  // the panel through refs.content.
  content->SetActive(false);
  return holder->AddComponent<PowerRain::UI::PowerRainUI>(refs);
}

PowerRain::UI::RainEffects* FeatureScreensBuilder::BuildRainEffects(GameObject& canvas) {
  GameObject* holder = Stretched(B::kRainEffects, &canvas);
  PowerRain::UI::RainEffects::References refs;
  // The Animator is on the holder and not on the rain group, so it is active and can take the
  // start trigger while the group is still hidden.
  refs.powerRainAnimator = holder->AddComponent<engine::Animator>(
      TriggerGraph({PowerRainAnimations::PowerRainStart, PowerRainAnimations::PowerRainStop}));
  GameObject* group = Stretched(B::kRainGroup, holder);
  refs.rainGroup = group;
  auto* veil = group->AddComponent<engine::Image>();
  veil->SetColor(kRain);
  veil->SetRaycastTarget(false);
  for (int i = 0; i < kDropCount; ++i) {
    // Spread over the width, staggered in height; they fall and wrap.
    const float x = 40.0f + static_cast<float>((i * 397) % 1000);
    // The products wrap by remainder, so the drops look scattered but land in the same places on
    // every run. For i = 3, 1191 leaves 191 and x is 231, while 2199 stays below 2200 and y is
    // -2199. Over all drops x stays between 40 and 1039.
    const float y = -static_cast<float>((i * 733) % 2200);
    // The pivot is at the drop's top middle, so y = 0 puts its upper edge at the top of the group.
    GameObject* drop = Anchored("RainDrop" + std::to_string(i + 1), group, {0, 1}, {x, y}, {48, 72}, {0.5f, 1});
    auto* image = drop->AddComponent<engine::Image>();
    image->SetSprite({"PowerRain/RainDrop"});
    image->SetRaycastTarget(false);
    refs.drops.push_back(engine::RectTransform::Of(drop));
  }
  // The badge and the time bar under the top bar.
  GameObject* badge = Anchored(B::kRainBadge, group, {0.5f, 1}, {-260, -210}, {190, 190}, {0.5f, 1});
  refs.badgeImage = badge->AddComponent<engine::Image>();
  // The badge starts with the first picture and the text "2", the lowest multiplier of the panel's
  // bar, until the view sets its own values.
  refs.badgeImage->SetSprite({std::string(PowerRain::UI::RainEffects::kBadgeSpritePrefix) + "1"});
  refs.badgeImage->SetRaycastTarget(false);
  // Four levels, Level_1 to Level_4, as many as the panel has multiplier steps.
  refs.barAnimator = badge->AddComponent<engine::Animator>(TriggerGraph(LevelTriggers(1, 4)));
  refs.multiplierText =
      Label(Anchored(B::kRainMultiplierText, badge, {0.5f, 0.5f}, {0, -20}, {150, 90}, {0.5f, 0.5f}), "2", 64, kDark);
  GameObject* track = Anchored(B::kRainTimeBar, group, {0.5f, 1}, {90, -270}, {520, 56}, {0.5f, 1});
  track->AddComponent<engine::Image>()->SetColor(kDark);
  track->GetComponent<engine::Image>()->SetRaycastTarget(false);
  refs.bonusBar = Fill(Stretched(B::kRainTimeBarFill, track), kBlue);
  // Hides the veil, the drops, the badge and the time bar in one go, since all of them are
  // children of the group.
  group->SetActive(false);
  return holder->AddComponent<PowerRain::UI::RainEffects>(refs);
}

// Lays out the frame of the panel, with title, close button, progress bar and an empty container
// for rows. The view receives the means to fill the container later.
Landmarks::UI::LandmarksUI* FeatureScreensBuilder::BuildLandmarksPanel(GameObject& canvas) {
  GameObject* holder = GameObject::Create(B::kLandmarksPanel, &canvas);
  GameObject* content =
      Anchored(B::kLandmarksPanelContent, holder, {0.5f, 0}, {0, kBottomBarHeight + 20}, {1040, 1330}, {0.5f, 0});
  content->AddComponent<engine::Image>()->SetColor(kPanel);
  LocalizedLabel(Anchored("LandmarksTitle", content, {0.5f, 1}, {0, -24}, {700, 80}), "landmarks_title", 56, kGold);

  Landmarks::UI::LandmarksUI::References refs;
  refs.content = content;
  GameObject* closeObject = Anchored(B::kLandmarksCloseButton, content, {1, 1}, {-20, -16}, {96, 96});
  refs.closeButton = ButtonOn(closeObject, kRow);
  Label(Stretched("LandmarksCloseLabel", closeObject), "X", 52, kInk);
  GameObject* track = Anchored("LandmarksProgressBar", content, {0.5f, 1}, {0, -120}, {760, 44}, {0.5f, 1});
  track->AddComponent<engine::Image>()->SetColor(kDark);
  track->GetComponent<engine::Image>()->SetRaycastTarget(false);
  refs.progressBarFill = Fill(Stretched(B::kLandmarksProgressFill, track), kGold);
  refs.progressText = Label(Stretched(B::kLandmarksProgressText, track), "0/0", 34, kInk);
  // The container starts 185 below the content's top and ends at 1305 of its 1330 units. Nine rows
  // with their gaps need 9 * 112 + 8 * 8 = 1072 of its height of 1120.
  refs.landmarkItemsContainer = Anchored(B::kLandmarksItems, content, {0.5f, 1}, {0, -185}, {980, 1120}, {0.5f, 1});
  // The function is passed on, not called, so no row exists yet. The view supplies the credits and
  // localization, which this builder does not have.
  refs.landmarkGraphicsItem = BuildLandmarkRow;
  content->SetActive(false);
  return holder->AddComponent<Landmarks::UI::LandmarksUI>(std::move(refs));
}

// Around the tree, on both sides of the trunk and one in the sky.
Landmarks::UI::LandmarkGraphicsController* FeatureScreensBuilder::BuildWorldLandmarks(engine::Scene& scene) {
  // Matched by index with kAllLandmarks, so the order here decides which landmark stands where,
  // and a new landmark needs a place of its own in this list.
  static constexpr Vector2 kPlaces[] = {{-2.6f, 6.2f},  {-3.3f, -5.6f}, {3.3f, -5.6f}, {-3.4f, 2.8f}, {3.4f, -2.4f},
                                        {-3.3f, -2.4f}, {3.4f, 2.8f},   {3.4f, 0.2f},  {-3.4f, 0.2f}};
  GameObject* root = scene.CreateObject(B::kLandmarksWorld);
  std::vector<Landmarks::UI::LandmarkGraphics> graphics;
  for (std::size_t i = 0; i < Landmarks::kAllLandmarks.size(); ++i) {
    const LandmarkEnum landmark = Landmarks::kAllLandmarks[i];
    const std::string name(Landmarks::LandmarkEnumName(landmark));
    GameObject* go = GameObject::Create(B::kWorldLandmarkPrefix + name, root);
    go->GetTransform().SetPosition({kPlaces[i].x, kPlaces[i].y, 0});
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite({"Landmarks/" + name + "_1"});
    sprite->SetSize({2.4f, 2.4f});
    // The pivot is the middle of the lower edge, so a place is where the landmark stands. The
    // first one, at {-2.6, 6.2} with size 2.4, covers x from -3.8 to -1.4 and y from 6.2 to 8.6.
    sprite->SetPivot({0.5f, 0});
    // Below the default order 0, so sprites that keep the default are drawn over the landmarks.
    sprite->SetSortingOrder(-1);
    auto* animator = go->AddComponent<engine::Animator>(WorldLandmarkGraph());
    // Hidden until the controller shows it; the controller gets the animator and sprite pointers
    // here, so it need not search for inactive objects.
    go->SetActive(false);
    graphics.push_back({landmark, animator, sprite});
  }
  return root->AddComponent<Landmarks::UI::LandmarkGraphicsController>(std::move(graphics));
}

// Fills the result with plain pointers to components that live in the scene, so they are valid
// only as long as the scene's objects are. A null powerRainSlot is allowed and gets a button made
// here.
FeatureScreens FeatureScreensBuilder::Build(engine::Scene& scene, engine::Button* powerRainSlot) {
  FeatureScreens screens;
  screens.landmarkGraphics = BuildWorldLandmarks(scene);
  screens.rainEffects = BuildRainEffects(ScreenCanvas(scene, kRainCanvas, kRainSortingOrder));

  GameObject& canvas = ScreenCanvas(scene, kPanelsCanvas, kPanelsSortingOrder);
  PowerRain::UI::PowerRainUI* powerRain = BuildPowerRainPanel(canvas);
  Landmarks::UI::LandmarksUI* landmarks = BuildLandmarksPanel(canvas);
  screens.powerRainPanel = powerRain;
  screens.landmarksPanel = landmarks;
  // This is the holder, which stays active when the panel is closed, so its active state does not
  // tell whether the panel is open.
  screens.landmarksScreen = landmarks->gameObject();

  // One bottom panel at a time.
  engine::Handle<PowerRain::UI::PowerRainUI> rainHandle(powerRain);
  // The callbacks keep handles and test them at each call, so a panel destroyed before the other
  // one opens is simply skipped.
  engine::Handle<Landmarks::UI::LandmarksUI> landmarksHandle(landmarks);
  powerRain->Opened.Add([landmarksHandle] {
    if (auto* other = landmarksHandle.Get()) other->Hide();
  });
  landmarks->Opened.Add([rainHandle] {
    if (auto* other = rainHandle.Get()) other->Hide();
  });

  if (powerRainSlot == nullptr) {
    // PLACEHOLDER (bottom bar): where the bar's own button goes; it opens the panel as the bar would.
    GameObject* standIn = Anchored(kPowerRainButton, &canvas, {0.5f, 0}, {-210, 20}, {196, 170}, {0.5f, 0});
    powerRainSlot = ButtonOn(standIn, kGreen);
    LocalizedLabel(Stretched("PowerRainLabel", standIn), "power_rain_title", 34, kInk);
    powerRainSlot->onClick.Add([rainHandle] {
      if (auto* panel = rainHandle.Get()) panel->ScreenOpened();
    });
  }
  // Runs last because powerRainSlot is non-null from here on, whether it was passed in or made
  // above.
  screens.powerRainButton = BuildPowerRainButton(canvas, *powerRainSlot);
  return screens;
}

}  // namespace Plumvale2::FeaturesUI
