/*
 * Builds the level-up popup in code, from the card and the bonus lines down to the cost row and
 * the button. Register files the scene and two templates, one for a rising bonus text and one for
 * a fruit cost cell, which the widgets in the scene refer to by name. Build creates each widget,
 * collects the pointers in one wiring record and adds the popup component last, once that record
 * is complete. The animator controller made here also serves the assign popup.
 */
#include "overseers/ui/manager_popup_scene.h"

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/canvas.h"
#include "engine/horizontal_layout_group.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/templates.h"
#include "foundation/game_services.h"
#include "localization/text_localize.h"
#include "overseers/i_overseer_service.h"
#include "overseers/ui/fruit_cost_ui.h"
#include "overseers/ui/overseer_card_builder.h"
#include "overseers/ui/overseer_cost_ui.h"
#include "overseers/ui/overseer_level_up_popup.h"
#include "overseers/ui/overseer_picture_templates.h"
#include "overseers/ui/popup_layout.h"
#include "overseers/ui/stat_increase_text_feedback.h"
#include "overseers/ui/text_feedback.h"
#include "startup/close_button.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"
#include "storage/i_credits.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using KorvixGames::VellumLocalization::UI::TextLocalize;
using namespace Layout;

const Color kInk = Color::FromBytes(48, 40, 32);
const Color kPanel = Color::FromBytes(252, 244, 226);
const Color kBand = Color::FromBytes(238, 224, 196);
const Color kGreen = Color::FromBytes(76, 168, 80);

TextLocalize* Label(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, const std::string& key,
                    float fontSize, Color ink = kInk, engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  GameObject* go = Element(name, parent, position, size);
  AddText(go, fontSize, ink, alignment);
  return go->AddComponent<TextLocalize>(key);
}

// Returns the images from left to right, all showing the empty star; the indicator that receives
// them decides what they show later.
std::vector<engine::Image*> StarRow(GameObject* row, float starSize) {
  std::vector<engine::Image*> stars;
  const int count = OverseerStarsIndicatorUI::kStarsPerMetal;
  for (int i = 0; i < count; ++i) {
    // Centres the row on x = 0 for any count. Three stars of size 96 would sit at -104, 0 and 104,
    // four at -156, -52, 52 and 156. The division by 2.0f matters: in whole numbers an even count
    // would come out off centre.
    const float x = (i - (count - 1) / 2.0f) * (starSize + 8);
    stars.push_back(AddSprite(Element("Star" + std::to_string(i + 1), row, {x, 0}, {starSize, starSize}),
                              OverseerStarsIndicatorUI::kEmptyStarSprite));
  }
  return stars;
}

// The wallet may be null here, as the template passes on whatever the locator has. The cell then
// shows a balance of 0 and subscribes to nothing.
void BuildFruitCostCell(GameObject& root, std::shared_ptr<KorvixGames::ICredits> credits) {
  engine::RectTransform::Of(&root)->SetSizeDelta({170, 190});
  AddImage(&root, kBand);
  auto* icon = AddSprite(Element("FruitCostIcon", &root, {0, 30}, {110, 110}), "");
  auto* text = AddText(Element("FruitCostText", &root, {0, -65}, {170, 50}), 36, kInk);
  // The cell marks a shortage with a colour tag inside the text; without rich text the player
  // would read the tag itself.
  text->SetSupportRichText(true);
  root.AddComponent<Landmarks::UI::FruitCostUI>(std::move(credits), icon, text);
}

void BuildStatFeedback(GameObject& root) {
  // The same 200 by 56 as the holders that Build places beside the bonus lines.
  engine::RectTransform::Of(&root)->SetSizeDelta({200, 56});
  auto* label = AddText(Stretched("StatFeedbackLabel", &root), 40, kGreen);
  root.AddComponent<TextFeedback>(label, root.AddComponent<engine::Animator>());
}

// One bonus line: its group (label, value, and the rising text beside it).
GameObject* StatusLine(GameObject* parent, const std::string& name, float y, const std::string& labelKey,
                       engine::Text** value) {
  // The label covers -230 to 70 and the value 70 to 230, so together they fill the group's 460
  // without overlapping. The group is returned and the value text goes out through the pointer, so
  // the caller can wire both.
  GameObject* group = Element(name + "Group", parent, {0, y}, {460, 70});
  Label(group, name + "Label", {-80, 0}, {300, 70}, labelKey, 34, kInk, engine::Alignment::MiddleLeft);
  *value = AddText(Element(name + "Text", group, {150, 0}, {160, 70}), 42, kInk, engine::Alignment::MiddleRight);
  return group;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> ManagerPopupScene::PopupAnimatorController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  auto out = std::make_shared<engine::AnimationClip>("Out", 0.25f);
  // The event sits at the very end of the 0.25 second clip, so the popup is closed only after it
  // has finished moving out. If the clip's length changes, this time has to change with it.
  out->AddEvent(0.25f, "ClosePopup");
  controller->AddParameter("Out", engine::AnimatorParameterType::Trigger);
  controller->AddState("In", std::make_shared<engine::AnimationClip>("In", 0.2f));
  controller->AddState("Out", out);
  // Leaving from any state means a close request also works while the In clip is still playing.
  controller->AddAnyStateTransition("Out").If("Out");
  return controller;
}

void ManagerPopupScene::Register() {
  engine::SceneManager::Register(OverseerLevelUpPopup::kSceneName, &Build);
  engine::Templates::Register(kStatFeedbackTemplate, &BuildStatFeedback);
  // The wallet is looked up each time a cell is made, not once at registration, so it need not be
  // registered yet when this runs.
  engine::Templates::Register(kFruitCostCellTemplate, [](GameObject& root) {
    BuildFruitCostCell(root, ServiceLocator::GameServices::GetService<KorvixGames::ICredits>());
  });
}

void ManagerPopupScene::Build(engine::Scene& scene) {
  // The three required services are fetched before any object is created, so a missing one leaves
  // no half-built popup. The back key is optional and may reach the popup as null.
  auto overseers = ServiceLocator::GameServices::RequireShared<IOverseerService>();
  auto credits = ServiceLocator::GameServices::RequireShared<KorvixGames::ICredits>();
  auto loader = ServiceLocator::GameServices::RequireShared<SceneManagement::ISceneLoader>();
  auto backKey = ServiceLocator::GameServices::GetService<IBackKeyService>();
  auto collection = overseers->OverseerCollection();
  // Has to precede the card below, which is built from the same collection and shows these
  // pictures.
  OverseerPictureTemplates::Register(*collection);

  GameObject* root = scene.CreateObject(OverseerLevelUpPopup::kSceneName);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* popupAnimator = root->AddComponent<engine::Animator>(PopupAnimatorController());
  // Takes every touch that misses the panel, so nothing under the popup reacts.
  AddImage(Stretched("ManagerPopupBackdrop", root), {0, 0, 0, 0.6f}, true);
  GameObject* panel = Element("ManagerPopupPanel", root, {0, 0}, {980, 1640});
  AddImage(panel, kPanel, true);

  // Filled in piece by piece down to the end of the function; a widget added after the popup
  // component would not reach it this way.
  OverseerLevelUpPopup::Wiring w;
  w.popupTitle = Label(panel, "ManagerPopupTitle", {0, 740}, {760, 100}, "", 60);
  auto* close = AddButton("ManagerPopupCloseButton", panel, {420, 740}, {100, 100}, Color::FromBytes(200, 80, 64),
                          Color::White(), 56);
  close->gameObject()->GetComponentInChildren<engine::Text>()->SetText("X");
  close->gameObject()->AddComponent<::SceneManagement::CloseButton>(popupAnimator);

  // The card.
  w.overseerCell = OverseerCardBuilder::Build(panel, "ManagerPopupCard", {-240, 390}, collection);
  // The popup and the cell drive one and the same animator for the card's state.
  w.cardStateAnimator = w.overseerCell->CardStateAnimator();

  // Rarity tag and status.
  GameObject* tag = Element("ManagerPopupRarityTag", panel, {230, 600}, {400, 70});
  AddImage(tag, kBand);
  auto* rarityText = Label(tag, "ManagerPopupRarityText", {0, 0}, {400, 70}, "", 40);
  w.rarityTagUI = tag->AddComponent<OverseerRarityTagUI>(rarityText, tag->AddComponent<engine::Animator>());

  GameObject* status = Element("ManagerPopupStatus", panel, {230, 360}, {460, 400});
  OverseerStatusUI::Wiring sw;
  // Uses the same two columns as StatusLine, at -80 and 150, but with larger type: 40 and 56 in
  // place of 34 and 42. The level has no group in the wiring.
  Label(status, "ManagerPopupLevelLabel", {-80, 150}, {300, 80}, "manager_popup_level_lbl", 40, kInk,
        engine::Alignment::MiddleLeft);
  sw.levelText = AddText(Element("ManagerPopupLevelText", status, {150, 150}, {160, 80}), 56, kInk,
                         engine::Alignment::MiddleRight);
  sw.multiplierGroup = StatusLine(status, "ManagerPopupMultiplier", 50, "manager_popup_income_lbl", &sw.multiplierText);
  sw.moneyCollectorGroup =
      StatusLine(status, "ManagerPopupMoneyCollector", -40, "manager_popup_money_collector_lbl", &sw.moneyCollectorText);
  sw.fruitCollectorGroup =
      StatusLine(status, "ManagerPopupFruitCollector", -130, "manager_popup_fruit_collector_lbl", &sw.fruitCollectorText);
  // Every text and group must be in the record by now, because the component receives it on
  // creation.
  w.statusUI = status->AddComponent<OverseerStatusUI>(sw);

  // The holder the rising texts watch, one text per bonus, beside its line.
  w.overseerInfoObject = root->AddComponent<OverseerInfoObject>(collection);
  // The heights repeat those of the three bonus lines above, and each text starts 50 higher: the
  // lines at 50, -40 and -130 get theirs at 100, 10 and -80. Moving a line means changing its
  // height here too.
  struct Feedback {
    const char* name;
    float y;
    IncreasedOverseerStatEnum stat;
  };
  for (const Feedback& f : {Feedback{"ManagerPopupBonusFeedback", 50, IncreasedOverseerStatEnum::BonusGain},
                            Feedback{"ManagerPopupMoneyFeedback", -40, IncreasedOverseerStatEnum::MoneyCollectTime},
                            Feedback{"ManagerPopupFruitFeedback", -130, IncreasedOverseerStatEnum::FruitCollectTime}})
    Element(f.name, status, {150, f.y + 50}, {200, 56})
        ->AddComponent<StatIncreaseTextFeedback>(w.overseerInfoObject, f.stat, kStatFeedbackTemplate);

  // Stars and the way to the next.
  GameObject* stars = Element("ManagerPopupStars", panel, {0, 40}, {600, 110});
  w.starsIndicatorUI =
      stars->AddComponent<OverseerStarsIndicatorUI>(stars->AddComponent<engine::Animator>(), StarRow(stars, 96));
  // The bar runs from -390 to 250 and the goal star from 265 to 375, which leaves 15 between the
  // end of the bar and the star it leads to.
  GameObject* bar = Element("ManagerPopupStarBar", panel, {-70, -90}, {640, 44});
  AddImage(bar, Color::FromBytes(210, 196, 170));
  auto* fill = AddImage(Stretched("ManagerPopupStarBarFill", bar), Color::FromBytes(255, 190, 40));
  // Progress is shown by how much of the image is filled, so the image itself keeps the full size
  // of the bar.
  fill->SetFillMethod(engine::FillMethod::Horizontal);
  auto* goal = AddSprite(Element("ManagerPopupGoalStar", panel, {320, -90}, {110, 110}), "");
  w.overseerStarsProgressIndicatorUI = panel->AddComponent<OverseerStarsProgressIndicatorUI>(goal, fill);
  w.stateLabel = Label(panel, "ManagerPopupStateLabel", {0, -190}, {900, 70}, "", 40);
  // The animator sits on the label's own object, so the level-up states animate that label and not
  // the panel.
  w.levelUpStateAnimator = w.stateLabel->gameObject()->AddComponent<engine::Animator>();

  // The next level's cost: tokens, then one cell per fruit.
  GameObject* cost = Element("ManagerPopupCost", panel, {0, -390}, {920, 240});
  Label(cost, "ManagerPopupCostLabel", {0, 95}, {900, 50}, "manager_popup_cost_lbl", 34);
  // The token cell has the size of a fruit cell, 170 by 190, so that all costs read as one row. It
  // ends at -255, and the fruit cells begin at -250.
  GameObject* tokenCost = Element("ManagerPopupTokenCost", cost, {-340, -25}, {170, 190});
  AddImage(tokenCost, kBand);
  GameObject* tokenPicture = Element("ManagerPopupTokenCostPicture", tokenCost, {0, 30}, {110, 110});
  auto* tokenText = AddText(Element("ManagerPopupTokenCostText", tokenCost, {0, -65}, {170, 50}), 36, kInk);
  tokenText->SetSupportRichText(true);
  auto* tokenWidget = tokenCost->AddComponent<Landmarks::UI::OverseerCostUI>(collection, tokenPicture, tokenText,
                                                                            tokenCost->AddComponent<engine::Animator>());
  GameObject* fruitCells = Element("ManagerPopupFruitCosts", cost, {100, -25}, {700, 190});
  auto* layout = fruitCells->AddComponent<engine::HorizontalLayoutGroup>();
  layout->SetSpacing(16);
  // With control and expansion off in both directions, cells keep the size their template gives
  // them and stand 16 apart: three take 542 of the 700. Left alignment then packs them next to the
  // token cell.
  layout->SetChildControlWidth(false);
  layout->SetChildControlHeight(false);
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);
  layout->SetChildAlignment(engine::Alignment::MiddleLeft);
  // Gets the template's name rather than finished cells, since the number of fruits depends on the
  // level's cost.
  w.levelUpCostUI = cost->AddComponent<OverseerLevelUpCostUI>(kFruitCostCellTemplate, tokenWidget, fruitCells);

  // The level-up button.
  engine::Text* levelUpLabel = nullptr;
  auto* levelUp = AddButton("ManagerPopupLevelUpButton", panel, {0, -660}, {620, 160}, kGreen, Color::White(), 54,
                            &levelUpLabel);
  levelUpLabel->gameObject()->AddComponent<TextLocalize>("manager_popup_levelup_bt");
  // The popup takes a list of buttons, and this scene supplies one. It shares the wallet and the
  // collection with the rest of the popup, so its state is judged from the same data the costs
  // show.
  w.levelUpButtons.push_back(levelUp->gameObject()->AddComponent<OverseerLevelUpButton>(
      credits, overseers->OverseerLevelUpService(), collection, levelUp));

  // Comes last because it takes over the finished wiring; the back key may be null at this point.
  root->AddComponent<OverseerLevelUpPopup>(w, collection, loader, backKey);
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
