/*
 * Builds the popup in which the player picks an overseer for a tier, as a tree of objects made in
 * code. Register files the scene builder and two card templates under names; Build lays out the
 * panel and gives the list the template names, so the cards themselves come from the templates. A
 * tap on a card goes to that card's own cell component. The confirm and collection buttons call
 * the popup component on the root, and the close button works with the root's animator.
 */
#include "overseers/ui/manager_assign_popup_scene.h"

#include <string>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/templates.h"
#include "foundation/game_services.h"
#include "foundation/i_ui_mediator.h"
#include "localization/text_localize.h"
#include "overseers/i_overseer_service.h"
#include "overseers/ui/manager_popup_scene.h"
#include "overseers/ui/overseer_assign_button.h"
#include "overseers/ui/overseer_assign_popup.h"
#include "overseers/ui/overseer_assign_screen_cell_none.h"
#include "overseers/ui/overseer_assign_scroll_view.h"
#include "overseers/ui/overseer_assignee.h"
#include "overseers/ui/overseer_card_builder.h"
#include "overseers/ui/overseer_picture_templates.h"
#include "overseers/ui/overseer_scroll_view_assign_state.h"
#include "overseers/ui/popup_layout.h"
#include "startup/close_button.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {

namespace {

using engine::Color;
using engine::GameObject;
using KorvixGames::VellumLocalization::UI::TextLocalize;
using namespace Layout;
using Scene = ManagerAssignPopupScene;

// Brings a width of 400 to exactly one list cell, so the card and its outline, which is sized from
// the same cell constants, stay in step.
constexpr float kCardScale = OverseerAssignScrollView::kCellWidth / 400;
const Color kInk = Color::FromBytes(48, 40, 32);
const Color kPanelColor = Color::FromBytes(252, 244, 226);
const Color kOutline = Color::FromBytes(255, 186, 30);
const Color kGreen = Color::FromBytes(76, 168, 80);

TextLocalize* Label(GameObject* go, const std::string& key, float fontSize, Color ink = kInk) {
  AddText(go, fontSize, ink);
  return go->AddComponent<TextLocalize>(key);
}

// The outline is 20 larger than the cell both ways, which leaves a rim of 10 on each side. It
// starts hidden; each template hands it to its cell component, which controls it from then on.
GameObject* Outline(GameObject& root, const std::string& name) {
  GameObject* outline = Element(name, &root, {0, 0}, {OverseerAssignScrollView::kCellWidth + 20,
                                                      OverseerAssignScrollView::kCellHeight + 20});
  AddImage(outline, kOutline);
  outline->SetActive(false);
  return outline;
}

void SizeRoot(GameObject& root) {
  engine::RectTransform::Of(&root)->SetSizeDelta({OverseerAssignScrollView::kCellWidth, OverseerAssignScrollView::kCellHeight});
}

void BuildNoneCell(GameObject& root) {
  SizeRoot(root);
  GameObject* outline = Outline(root, "AssignCardNoneOutline");
  GameObject* face = Stretched("AssignCardNoneFace", &root);
  AddImage(face, Color::FromBytes(236, 228, 214), true);
  AddSprite(Element("AssignCardNonePicture", face, {0, 40}, {200, 200}), "Overseers/Empty");
  Label(Element("AssignCardNoneText", face, {0, -130}, {260, 60}), "assign_popup_none_card", 30);
  auto* none = root.AddComponent<OverseerAssignScreenCellNone>(outline);
  // The face carries the button, so the root's name stays the harness's name for the card.
  face->SetName(Scene::kNoneCard);
  // The popup test finds the cell component under this name, while taps are sent to the face by
  // kNoneCard, so the two names must stay different.
  root.SetName("AssignCardNone");
  face->AddComponent<engine::Button>()->onClick.Add([none] { none->ButtonPress(); });
}

void BuildAssignCell(GameObject& root) {
  SizeRoot(root);
  auto overseers = ServiceLocator::GameServices::GetService<IOverseerService>();
  // Without the service the template yields just an empty, sized root with no cell on it. The
  // popup's own Build requires the service, so it does not get this far without one.
  if (!overseers) return;
  GameObject* outline = Outline(root, "AssignCardOutline");
  auto* cell = OverseerCardBuilder::Build(&root, "AssignCard", {0, 0}, overseers->OverseerCollection(), kCardScale,
                                          [outline](GameObject*, OverseerScreenScrollViewCell::Wiring& w) {
                                            // The outline hangs on the root beside the card, not
                                            // inside it, so the builder has to be told about it
                                            // through this callback.
                                            w.HolderOutline = outline;
                                          });
  // Under the card: where it works now, shown by the list with the card's tag.
  GameObject* tag = Element(OverseerAssignScrollView::kTagLabel, &root, {0, 66}, {180, 36});
  AddImage(tag, Color::FromBytes(90, 120, 200));
  Label(Stretched("AssignCardTagText", tag), "", 22, Color::White());
  tag->SetActive(false);
  GameObject* card = cell->gameObject();
  card->AddComponent<OverseerScrollViewAssignState>(cell->CardStateAnimator());
  // A button reacts only where a graphic takes raycasts, so the card's own image has to accept
  // them.
  card->GetComponent<engine::Image>()->SetRaycastTarget(true);
  // A tap moves the outline and assigns nothing; the tier changes when the confirm button is
  // pressed.
  card->AddComponent<engine::Button>()->onClick.Add([cell] { cell->ActivateHolderOutline(); });
}

}  // namespace

// Must run before the popup is opened, since the scene and both card templates are looked up by
// these names.
void ManagerAssignPopupScene::Register() {
  engine::SceneManager::Register(OverseerAssignButton::kSceneName, &Build);
  engine::Templates::Register(kNoneCellTemplate, &BuildNoneCell);
  engine::Templates::Register(kAssignCellTemplate, &BuildAssignCell);
}

void ManagerAssignPopupScene::Build(engine::Scene& scene) {
  auto overseers = ServiceLocator::GameServices::RequireShared<IOverseerService>();
  auto loader = ServiceLocator::GameServices::RequireShared<SceneManagement::ISceneLoader>();
  auto backKey = ServiceLocator::GameServices::GetService<IBackKeyService>();
  auto uiMediator = ServiceLocator::GameServices::GetService<UIService::IUIMediator>();
  // Comes before the list is added, so the picture templates are in place by the time cards are
  // made. It runs again on each opening.
  OverseerPictureTemplates::Register(*overseers->OverseerCollection());

  GameObject* root = scene.CreateObject(kRoot);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // The controller is shared with the level-up popup: a change to its timing or to the ClosePopup
  // event there changes this popup as well.
  auto* popupAnimator = root->AddComponent<engine::Animator>(LevelUpPopup::ManagerPopupScene::PopupAnimatorController());
  root->AddComponent<OverseerAssignee>();
  // Takes every touch that misses the panel, so nothing under the popup reacts.
  AddImage(Stretched(kBackdrop, root), {0, 0, 0, 0.6f}, true);
  GameObject* panel = Element(kPanel, root, {0, 40}, {980, 1560});
  AddImage(panel, kPanelColor, true);
  Label(Element(kTitle, panel, {0, 700}, {760, 100}), "assign_popup_title", 60);
  auto* close = AddButton(kCloseButton, panel, {420, 700}, {100, 100}, Color::FromBytes(200, 80, 64), Color::White(), 56);
  close->gameObject()->GetComponentInChildren<engine::Text>()->SetText("X");
  close->gameObject()->AddComponent<::SceneManagement::CloseButton>(popupAnimator);

  OverseerAssignScrollView::Wiring w;
  // The group has no size and serves as a point 620 above the panel's centre. The title, centred
  // at 700 and 100 high, ends at 650, so 30 remain between them.
  w.UnlockedCardsGroup = Element(kList, panel, {0, 620}, {0, 0});
  w.noneCellPrefab = kNoneCellTemplate;
  w.assignCellPrefab = kAssignCellTemplate;
  panel->AddComponent<OverseerAssignScrollView>(w, overseers, loader);

  // Created before the two buttons below because their handlers capture this pointer.
  auto* popup = root->AddComponent<OverseerAssignPopup>(overseers, loader, backKey, uiMediator);
  // AddButton writes the label it creates into this pointer, so the localization key can be
  // attached to the label's object rather than to the button.
  engine::Text* confirmLabel = nullptr;
  // Confirm spans -80 to 440 and the collection button -450 to -110, which leaves a gap of 30
  // within the panel's half width of 490.
  auto* confirm = AddButton(kConfirmButton, panel, {180, -690}, {520, 130}, kGreen, Color::White(), 50, &confirmLabel);
  confirmLabel->gameObject()->AddComponent<TextLocalize>("assign_popup_confirm_bt");
  confirm->onClick.Add([popup] { popup->AssignSelectedOverseer(); });
  engine::Text* linkLabel = nullptr;
  auto* link = AddButton(kCollectionButton, panel, {-280, -690}, {340, 130}, Color::FromBytes(238, 224, 196), kInk, 40,
                         &linkLabel);
  linkLabel->gameObject()->AddComponent<TextLocalize>("assign_popup_collection_bt");
  link->onClick.Add([popup] { popup->OpenCollectionScreen(); });
}

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
