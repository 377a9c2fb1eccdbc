/*
 * Creates the quest panel and the rank-up popups as object trees in code. Build lays out the fixed
 * parts and ends by adding QuestsPanelUI, which receives those parts together with two factories,
 * MakeBarPiece and MakeCard, and calls the factories later as ranks and quests are set up.
 * Register gives the scene manager one builder for each popup scene, and both share
 * BuildRankUpPopup. Animation clips find their targets by object name and end in named events that
 * the card and popup components use, so names and event constants must agree between the builders
 * and the graphs.
 */
#include "quests/ui/quests_panel.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/horizontal_layout_group.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "engine/vertical_layout_group.h"
#include "foundation/game_services.h"
#include "localization/i_localization.h"
#include "quests/ui/quest_card_animator_event_listener.h"
#include "quests/ui/quest_card_ui.h"
#include "quests/ui/quest_panel_ui_controller.h"
#include "quests/ui/quest_ui_label.h"
#include "quests/ui/tree_rank_up_popup.h"

namespace Plumvale2::GameQuests::UI {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Stretched;

constexpr float kPanelWidth = 640;
constexpr float kCardHeight = 150;
constexpr float kCardSpacing = 12;
constexpr float kOutSeconds = 0.25f;
constexpr float kPopupInSeconds = 0.2f;

const Color kPanelColor = Color::FromBytes(255, 248, 230, 235);
const Color kCardColor = Color::FromBytes(255, 255, 255);
const Color kInk = Color::FromBytes(58, 37, 20);
const Color kBarBack = Color::FromBytes(214, 201, 178);
const Color kBarFill = Color::FromBytes(112, 178, 64);
const Color kClaimColor = Color::FromBytes(247, 178, 40);

// An element whose edge or corner given by `anchor` (0..1 on each axis) sits at `inset` from the
// same edge or corner of its parent, measured inwards; the centre by default.
GameObject* Element(const std::string& name, GameObject* parent, Vector2 inset, Vector2 size,
                    Vector2 anchor = {0.5f, 0.5f}) {
  // The anchor also selects the edge to measure from. An icon with anchor {0, 0.5}, inset {16, 0}
  // and size {110, 110} gets x = 55 + 16 = 71 for its centre, so its left edge is 16 inside the
  // parent. A button with anchor x 1, inset 14 and width 140 gets -70 - 14 = -84, so its right
  // edge is 14 inside.
  GameObject* go = GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Of(go);
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  // Pivots stay central (children are placed from their parent's centre); the offset puts the
  // anchored edge where asked.
  const Vector2 toCentre{(0.5f - anchor.x) * size.x, (0.5f - anchor.y) * size.y};
  // Beyond the middle, inwards means towards smaller coordinates, so the inset changes sign. This
  // lets callers pass positive insets for right and top edges too.
  const Vector2 inwards{anchor.x > 0.5f ? -1.0f : 1.0f, anchor.y > 0.5f ? -1.0f : 1.0f};
  // On a centred axis the inset is a plain signed offset: {0, -300} puts the popup's confirm
  // button 300 below the middle of its panel.
  const Vector2 shift{anchor.x == 0.5f ? inset.x : inwards.x * inset.x,
                      anchor.y == 0.5f ? inset.y : inwards.y * inset.y};
  rt->SetAnchoredPosition({toCentre.x + shift.x, toCentre.y + shift.y});
  return go;
}

// Images ignore clicks unless the caller asks otherwise. Here that is done for buttons and for the
// popup's backdrop and panel; other images let input through to what lies beneath.
engine::Image* AddImage(GameObject* go, Color color, bool raycast = false) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(raycast);
  return image;
}

// Text never takes raycasts, so a label stretched over a button leaves the click to the button's
// own image.
engine::Text* AddText(GameObject* go, float size, engine::Alignment alignment = engine::Alignment::MiddleCenter,
                      Color color = kInk) {
  auto* text = go->AddComponent<engine::Text>();
  text->SetFontSize(size);
  text->SetAlignment(alignment);
  text->SetColor(color);
  text->SetRaycastTarget(false);
  return text;
}

// The text gets no words here. QuestUiLabel holds the key and the localization service and
// supplies them, which is why fixed captions go through this helper and text set by other
// components uses AddText directly.
void AddLabel(GameObject* go, float size, const std::string& key,
              const std::shared_ptr<Localization::ILocalization>& localization) {
  engine::Text* text = AddText(go, size);
  go->AddComponent<QuestUiLabel>(text, key, localization);
}

// Returns the button without a click handler; the component that receives it subscribes. The
// caption object is named after the button with "Label" appended, and the scenario test reads
// captions by that name.
engine::Button* AddButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                          const std::string& labelKey, const std::shared_ptr<Localization::ILocalization>& localization,
                          Vector2 anchor = {0.5f, 0.5f}) {
  GameObject* go = Element(name, parent, position, size, anchor);
  AddImage(go, kClaimColor, true);
  auto* button = go->AddComponent<engine::Button>();
  AddLabel(Stretched(name + "Label", go), 40, labelKey, localization);
  return button;
}

// "Idle" by default; "QuestCompleted" shows the claim button, "Out" folds the card away and
// ends in "SetAnimationEnd".
std::shared_ptr<const engine::AnimatorController> CardGraph(const std::string& claimPath) {
  // The claim button is switched on at time 0, so it is visible for the whole clip, while the card
  // swells by 4% at 0.15 s and is back to normal size at 0.3 s. The empty path targets the object
  // that carries the animator, here the card.
  auto completed = std::make_shared<engine::AnimationClip>("QuestCardCompleted", 0.3f);
  completed->AddActiveKey(claimPath, 0, true);
  completed->AddTrack("", engine::AnimatedProperty::LocalScaleX,
                      engine::AnimationCurve({{0, 1}, {0.15f, 1.04f}, {0.3f, 1}}));
  auto out = std::make_shared<engine::AnimationClip>("QuestCardOut", kOutSeconds);
  out->AddTrack("", engine::AnimatedProperty::LocalScaleY, engine::AnimationCurve::Linear(0, 1, kOutSeconds, 0));
  // The event sits at the very end of the clip, when the height has reached 0. Its name comes from
  // the listener's constant, and the listener must be on the same card to take part in the
  // removal.
  out->AddEvent(kOutSeconds, QuestCardAnimatorEventListener::kAnimationEndEvent);

  auto graph = std::make_shared<engine::AnimatorController>();
  graph->AddParameter(QuestCardUI::QuestCardOut, engine::AnimatorParameterType::Trigger);
  graph->AddParameter(QuestCardUI::QuestCardQuestCompleted, engine::AnimatorParameterType::Trigger);
  graph->AddState("Idle");
  graph->AddState("Completed", completed);
  graph->AddState("Out", out);
  // "Out" can be entered from any state, so a card can be removed whether or not it was completed.
  // "Completed" is reachable from "Idle" alone, so a completion trigger cannot pull a card back
  // out of "Out".
  graph->AddAnyStateTransition("Out").If(QuestCardUI::QuestCardOut);
  graph->AddTransition("Idle", "Completed").If(QuestCardUI::QuestCardQuestCompleted);
  return graph;
}

// Builds one empty card and reads nothing from the quest but its id, which makes the object names
// unique per quest. QuestsPanelUI::CreateQuestCard fills in the content afterwards.
QuestCardUI* MakeCard(GameObject& group, const Quests::IQuest& quest,
                      const std::shared_ptr<Localization::ILocalization>& localization,
                      const engine::Handle<FeedbackValueEffect::CurrencyToHudFeedbackEffect>& feedback) {
  const std::string& id = quest.QuestId();
  // The position is left at zero because the vertical layout group places the card. The size does
  // matter, since that group does not control its children's width or height.
  GameObject* card = Element(QuestsPanel::CardName(id), &group, {0, 0}, {kPanelWidth - 40, kCardHeight});
  AddImage(card, kCardColor);

  QuestCardUI::Parts parts;
  // Across the 600 units of the card, the icon covers 16 to 126, the description and bar 140 to
  // 440, and the claim button 446 to 586. Widening one of them means moving its neighbours.
  GameObject* icon = Element("QuestIcon_" + id, card, {16, 0}, {110, 110}, {0, 0.5f});
  parts.QuestImage = AddImage(icon, Color::White());
  parts.QuestDescription =
      AddText(Element(QuestsPanel::DescriptionName(id), card, {140, 14}, {300, 70}, {0, 1}), 30,
              engine::Alignment::MiddleLeft);
  parts.QuestDescription->SetWrap(true);

  // The bar is measured from the bottom edge: it covers 18 to 62 up from there, which is 88 to 132
  // from the top. The description ends at 84, leaving a gap of 4.
  GameObject* barBack = Element("QuestProgressBack_" + id, card, {140, 18}, {300, 44}, {0, 0});
  AddImage(barBack, kBarBack);
  parts.ProgressionBar = AddImage(Stretched(QuestsPanel::ProgressBarName(id), barBack), kBarFill);
  parts.ProgressionBar->SetFillMethod(engine::FillMethod::Horizontal);
  parts.ProgressionBar->SetFillOrigin(engine::OriginHorizontal::Left);
  parts.ProgressionText = AddText(Stretched(QuestsPanel::ProgressTextName(id), barBack), 28);

  // This name serves both as the button's object name and as the path of the active key in
  // CardGraph. If the two differed, the completion clip would not find the button to show.
  const std::string claimName = QuestsPanel::ClaimButtonName(id);
  parts.ClaimButton = AddButton(claimName, card, {14, 0}, {140, 90}, "quest_claim_bt", localization, {1, 0.5f});
  // Hidden until the completion clip turns it on, so an unfinished quest offers nothing to claim.
  parts.ClaimButton->gameObject()->SetActive(false);

  // The animator and its listener are created before QuestCardUI because the card component
  // receives both through its parts.
  parts.CardAnimator = card->AddComponent<engine::Animator>(CardGraph(claimName));
  parts.AnimatorListener = card->AddComponent<QuestCardAnimatorEventListener>();
  return card->AddComponent<QuestCardUI>(parts, localization, feedback);
}

// Returns the fill image rather than the piece around it, because QuestsPanelUI shows completion
// by setting the fill amount. The size given here is provisional: the horizontal layout group sets
// the real width and height.
engine::Image* MakeBarPiece(GameObject& group, int index) {
  GameObject* piece = Element("QuestBarPiece_" + std::to_string(index), &group, {0, 0}, {60, 24});
  AddImage(piece, kBarBack);
  engine::Image* fill = AddImage(Stretched("QuestBarPieceFill_" + std::to_string(index), piece), kBarFill);
  fill->SetFillMethod(engine::FillMethod::Horizontal);
  fill->SetFillOrigin(engine::OriginHorizontal::Left);
  return fill;
}

// Scales the popup's panel from `from` to `to` over the clip.
void ScalePanel(engine::AnimationClip& clip, float from, float to) {
  // Both axes get the same keys so the panel keeps its proportions. The path names the panel and
  // not the root, so the dark backdrop stays full size while the panel scales.
  for (auto axis : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY})
    clip.AddTrack("RankUpPanel", axis, engine::AnimationCurve::Linear(0, from, clip.Duration(), to));
}

// "In" scales the panel up; "Out" scales it down and ends in "ClosePopup".
std::shared_ptr<const engine::AnimatorController> PopupGraph() {
  auto in = std::make_shared<engine::AnimationClip>("RankUpIn", kPopupInSeconds);
  ScalePanel(*in, 0.8f, 1);
  auto out = std::make_shared<engine::AnimationClip>("RankUpOut", kOutSeconds);
  ScalePanel(*out, 1, 0.6f);
  // Closing is tied to the end of the shrink, so the popup stays up for the 0.25 s that the clip
  // lasts.
  out->AddEvent(kOutSeconds, TreeRankUpPopup::kClosePopupEvent);
  auto graph = std::make_shared<engine::AnimatorController>();
  graph->AddParameter(TreeRankUpPopup::kOutTrigger, engine::AnimatorParameterType::Trigger);
  graph->AddState("In", in);
  graph->AddState("Out", out);
  graph->AddAnyStateTransition("Out").If(TreeRankUpPopup::kOutTrigger);
  return graph;
}

// Runs when a popup scene is built and receives just the scene and a title key, so localization is
// fetched from GameServices. That service has to be available by then, unlike in Build, where it
// arrives with the panel's services.
void BuildRankUpPopup(engine::Scene& scene, const char* titleKey) {
  const auto localization = ServiceLocator::GameServices::GetService<Localization::ILocalization>();
  GameObject* root = scene.CreateObject(scene.Name());
  root->AddComponent<engine::Canvas>()->SetSortingOrder(QuestsPanel::kPopupSortingOrder);
  // Takes every click and swipe meant for the game below.
  AddImage(Stretched("RankUpBackdrop", root), {0, 0, 0, 0.65f}, true);
  GameObject* panel = Element("RankUpPanel", root, {0, 0}, {860, 820});
  AddImage(panel, kPanelColor, true);
  // Offsets are from the panel's centre, whose half height is 410. The title spans 240 to 360, the
  // subtitle 150 to 230, the star -150 to 150 and the button -370 to -230, so the rows do not
  // overlap.
  AddLabel(Element("RankUpTitle", panel, {0, 300}, {780, 120}), 64, titleKey, localization);
  AddLabel(Element("RankUpSubtitle", panel, {0, 190}, {780, 80}), 40, "rank_up_new_rank_txt", localization);
  GameObject* star = Element("RankUpStar", panel, {0, 0}, {300, 300});
  AddImage(star, Color::White())->SetSprite(engine::Sprite{QuestsPanel::kFameParticleSprite});
  engine::Text* rank = AddText(Element("RankUpRankText", star, {0, -10}, {240, 160}), 110);
  engine::Button* confirm =
      AddButton("RankUpConfirmButton", panel, {0, -300}, {420, 140}, "rank_up_confirm_bt", localization);
  auto* animator = root->AddComponent<engine::Animator>(PopupGraph());
  // Unscaled time keeps the popup animating, and so able to close, even while the game's time
  // scale is 0.
  animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  root->AddComponent<TreeRankUpPopup>(rank, confirm, animator);
}

}  // namespace

QuestsPanelUI* QuestsPanel::Build(engine::GameObject& canvas, QuestPanelServices services, GameObject* fameTarget) {
  // Copied before the services are moved into QuestsPanelUI at the end, because the labels and the
  // card factory need it too.
  const auto localization = services.localization;
  GameObject* root = Element(kPanelName, &canvas, {20, 300}, {kPanelWidth, 614}, {0, 1});

  // The visible parts hang under this child, and QuestsPanelUI hides this child instead of the
  // root. The component on the root therefore stays active while the panel is hidden.
  GameObject* content = Stretched("QuestsPanelContent", root);
  AddImage(content, kPanelColor);
  GameObject* title = Element("QuestsTitle", content, {0, 10}, {kPanelWidth, 60}, {0.5f, 1});
  AddLabel(title, 44, "quests_panel_title", localization);

  GameObject* bar = Element("QuestBarGroup", content, {0, 80}, {kPanelWidth - 40, 24}, {0.5f, 1});
  // The group stretches the pieces to share the row. With a spacing of 8 in 600 units, three
  // pieces get about 194.7 each and five get 113.6.
  auto* barLayout = bar->AddComponent<engine::HorizontalLayoutGroup>();
  barLayout->SetSpacing(8);
  barLayout->SetChildControlWidth(true);
  barLayout->SetChildControlHeight(true);
  barLayout->SetChildForceExpandWidth(true);
  barLayout->SetChildForceExpandHeight(true);

  // Room for three cards: 3 * 150 + 2 * 12 = 474. Starting 120 from the top they end at 594, which
  // leaves 20 of the panel's 614. Showing more cards means enlarging both heights.
  GameObject* cards = Element("QuestCardsGroup", content, {0, 120},
                              {kPanelWidth - 40, 3 * kCardHeight + 2 * kCardSpacing}, {0.5f, 1});
  auto* cardLayout = cards->AddComponent<engine::VerticalLayoutGroup>();
  cardLayout->SetSpacing(kCardSpacing);
  cardLayout->SetChildAlignment(engine::Alignment::UpperCenter);
  cardLayout->SetChildControlWidth(false);
  // Cards keep the size MakeCard gave them, and with expansion off the remaining ones stack from
  // the top instead of spreading out when one leaves.
  cardLayout->SetChildControlHeight(false);
  cardLayout->SetChildForceExpandWidth(false);
  cardLayout->SetChildForceExpandHeight(false);

  // Where the cards were: it shows only once none is left.
  GameObject* claimGroup = Element("QuestClaimRankGroup", content, {0, 120}, {kPanelWidth - 40, 150}, {0.5f, 1});
  engine::Button* claim =
      AddButton(kClaimRankButton, claimGroup, {0, 0}, {420, 110}, "quest_claim_rank_bt", localization);
  // The group is toggled, not the button: QuestsPanelUI activates and deactivates the button's
  // parent. The button must therefore stay a direct child of this group.
  claimGroup->SetActive(false);

  // Beside the content, so hiding the panel never stops fame already flying.
  GameObject* effectObject = Stretched(kFeedbackEffectId, root);
  auto* effect = effectObject->AddComponent<FeedbackValueEffect::CurrencyToHudFeedbackEffect>();
  effect->effectId = kFeedbackEffectId;
  effect->particleSprite = engine::Sprite{kFameParticleSprite};
  effect->particleScale = 0.5f;
  effect->expectedValueOfParticle = 1;
  // A starting value only. QuestsPanelUI::OnClaim points it at the claim button before it
  // announces the click.
  effect->particleSpawn = engine::Handle<GameObject>(title);
  effect->target = engine::Handle<GameObject>(fameTarget != nullptr ? fameTarget : title);

  QuestsPanelUI::Parts parts;
  parts.Panel = content;
  parts.QuestBarGroup = bar;
  parts.QuestCardsGroup = cards;
  parts.ClaimButton = claim;
  parts.CurrencyToHudFeedback = effect;
  parts.BarPiece = &MakeBarPiece;
  // The card factory outlives this call, so it captures a handle, which can report that the effect
  // is gone, and its own copy of the localization pointer.
  const engine::Handle<FeedbackValueEffect::CurrencyToHudFeedbackEffect> feedback(effect);
  parts.Card = [localization, feedback](GameObject& group, const Quests::IQuest& quest) {
    return MakeCard(group, quest, localization, feedback);
  };
  // Added last, once every part exists. Both arguments are moved from, so neither may be used
  // after this line.
  return root->AddComponent<QuestsPanelUI>(std::move(parts), std::move(services));
}

void QuestsPanel::Register() {
  // Only the builders are stored here; a popup's objects are made when its scene is built. This
  // has to run before either scene is opened. The two popups differ in their title key and in the
  // root's name, which follows the scene.
  engine::SceneManager::Register(QuestPanelUIController::TreeRankUpScene,
                                 [](engine::Scene& scene) { BuildRankUpPopup(scene, "rank_up_title"); });
  engine::SceneManager::Register(QuestPanelUIController::TreeRankMaxScene,
                                 [](engine::Scene& scene) { BuildRankUpPopup(scene, "rank_max_title"); });
}

}  // namespace Plumvale2::GameQuests::UI
