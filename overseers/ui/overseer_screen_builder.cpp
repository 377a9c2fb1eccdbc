#include "overseers/ui/overseer_screen_builder.h"

#include <string>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/templates.h"
#include "foundation/game_services.h"
#include "foundation/i_ui_mediator.h"
#include "hud/bars/hud_bars_builder.h"
#include "localization/text_localize.h"
#include "overseers/i_overseer_service.h"
#include "overseers/overseer_analytics.h"
#include "overseers/ui/overseer_card_builder.h"
#include "overseers/ui/overseer_level_up_available_tag.h"
#include "overseers/ui/overseer_level_up_popup_opener.h"
#include "overseers/ui/overseer_picture_templates.h"
#include "overseers/ui/overseer_screen_scroll_view.h"
#include "overseers/ui/overseer_screen_ui.h"
#include "overseers/ui/popup_layout.h"
#include "startup/i_scene_loader.h"
#include "storage/i_credits.h"

namespace Plumvale2::OverseerService::UI {

namespace {

using engine::Color;
using engine::GameObject;
using KorvixGames::VellumLocalization::UI::TextLocalize;
using namespace Layout;

using V = OverseerScreenScrollView;
using Hud::HudBarsBuilder;

constexpr float kCardScale = V::kCellWidth / 400;
// A point of the 400 x 520 card, at the cards' scale.
constexpr engine::Vector2 At(float x, float y) { return {x * kCardScale, y * kCardScale}; }

// The screen at the portrait reference, from its top: the title in the band beside the HUD's
// hard-currency counter, under the top bar (the HUD draws over this screen), and the lists below
// the counter and above the bottom bar. The fame phone stands over the bottom bar's right end,
// its left edge 855 units in from the screen's left and its top (calls badge included) 472 above
// the screen's bottom.
constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;
constexpr float kFamePhoneLeft = 855;
constexpr float kFamePhoneTop = kReferenceHeight - 472;
constexpr float kBottomBarTop = kReferenceHeight - HudBarsBuilder::kUserIdStrip - HudBarsBuilder::kBottomBarHeight;
constexpr float kCounterBottom = HudBarsBuilder::kTopBarHeight + HudBarsBuilder::kHardCurrencyDrop;
constexpr float kScreenTitleHeight = HudBarsBuilder::kHardCurrencyDrop;
constexpr float kTitleY = -(HudBarsBuilder::kTopBarHeight + kScreenTitleHeight / 2);
constexpr float kTitleWidth =
    kReferenceWidth - 2 * (HudBarsBuilder::kHardCurrencyInset + HudBarsBuilder::kHardCurrencyWidth) - 40;
constexpr float kListsTop = kCounterBottom + 12;
constexpr float kMargin = 8;
// Twelve overseers: a fourth row comes only when both lists end in a part row, so it never
// reaches the fourth column, which holds three rows at most, with the locked list's title among
// them; the phone stands below those, and the third column passes beside it.
constexpr float kFourRows = 4 * V::kCellHeight + 3 * V::kRowSpacing + V::kTitleHeight;
constexpr float kThreeRows = 3 * V::kCellHeight + 2 * V::kRowSpacing + V::kTitleHeight;
static_assert(kListsTop + kFourRows + kMargin <= kBottomBarTop, "the collection must end above the bottom bar");
static_assert(kListsTop + kThreeRows + kMargin <= kFamePhoneTop, "the fourth column must end above the fame phone");
static_assert(kReferenceWidth / 2 + V::kCellWidth + V::kColumnSpacing / 2 + kMargin <= kFamePhoneLeft,
              "the third column must pass beside the fame phone");

const Color kInk = Color::FromBytes(48, 40, 32);
const Color kScreenColor = Color::FromBytes(246, 236, 214);

TextLocalize* Label(GameObject* go, const std::string& key, float fontSize, Color ink = kInk) {
  AddText(go, fontSize, ink);
  return go->AddComponent<TextLocalize>(key);
}

void SizeRoot(GameObject& root) {
  engine::RectTransform::Of(&root)->SetSizeDelta({V::kCellWidth, V::kCellHeight});
}

void BuildUnlockedCell(GameObject& root) {
  SizeRoot(root);
  auto overseers = ServiceLocator::GameServices::GetService<IOverseerService>();
  if (!overseers) {
    engine::Log::Error("OverseerScreenBuilder: there is no IOverseerService; the card is empty.");
    return;
  }
  GameObject* tagObject = nullptr;
  auto* cell = OverseerCardBuilder::Build(&root, OverseerScreenBuilder::kCardParts, {0, 0}, overseers->OverseerCollection(),
                                          kCardScale, [&](GameObject* card, OverseerScreenScrollViewCell::Wiring&) {
                                            tagObject = Element(OverseerScreenBuilder::kLevelUpTag, card, At(0, -103),
                                                                At(300, 67));
                                            AddImage(tagObject, Color::FromBytes(76, 168, 80));
                                            Label(Stretched("OverseerScreenCardLevelUpTagText", tagObject),
                                                  "overseer_menu_levelup_tag", 22, Color::White());
                                            tagObject->SetActive(false);
                                          });
  GameObject* card = cell->gameObject();
  card->GetComponent<engine::Image>()->SetRaycastTarget(true);
  card->AddComponent<OverseerLevelUpAvailableTag>(tagObject, cell, overseers->OverseerLevelUpService(),
                                                  ServiceLocator::GameServices::GetService<KorvixGames::ICredits>());
  auto* opener = card->AddComponent<LevelUpPopup::OverseerLevelUpPopupOpener>(
      cell, ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>());
  auto* button = card->AddComponent<engine::Button>();
  button->onClick.Add([cell, opener, analytics = overseers->OverseerAnalytics()] {
    if (analytics && !cell->GetOverseerId().empty()) analytics->LogOverseerScreenCardSelected(cell->GetOverseerId());
    opener->OpenLevelUpPopup();
  });
}

void BuildLockedCell(GameObject& root) {
  SizeRoot(root);
  auto overseers = ServiceLocator::GameServices::GetService<IOverseerService>();
  GameObject* card = Stretched("OverseerScreenLockedCard", &root);
  AddImage(card, Color::FromBytes(196, 188, 176));
  GameObject* holder = Element("OverseerScreenLockedCardPicture", card, At(0, 30), At(320, 320));
  Label(Element("OverseerScreenLockedCardText", card, At(0, -197), At(366, 80)), "overseer_menu_locked_card", 24);
  card->AddComponent<OverseerScreenScrollViewCellLocked>(card->AddComponent<engine::Animator>(), holder,
                                                         overseers ? overseers->OverseerCollection() : nullptr);
}

}  // namespace

void OverseerScreenBuilder::RegisterTemplates() {
  engine::Templates::Register(kUnlockedCellTemplate, &BuildUnlockedCell);
  engine::Templates::Register(kLockedCellTemplate, &BuildLockedCell);
}

OverseerScreenUI* OverseerScreenBuilder::Build(GameObject& canvas) {
  auto overseers = ServiceLocator::GameServices::GetService<IOverseerService>();
  if (!overseers) {
    engine::Log::Error("OverseerScreenBuilder: there is no IOverseerService; the overseer collection is left out.");
    return nullptr;
  }
  RegisterTemplates();
  OverseerPictureTemplates::Register(*overseers->OverseerCollection());

  GameObject* screen = Stretched(kScreen, &canvas);
  // Takes every touch, so the tree under the collection does not react.
  AddImage(Stretched(kBackdrop, screen), kScreenColor, true);
  // Lists hang from the top; the bottom bar keeps its band below them.
  GameObject* content = GameObject::Create("OverseerScreenContent", screen);
  auto* rt = engine::RectTransform::Of(content);
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->SetSizeDelta({1080, 0});
  Label(Element(kTitle, content, {0, kTitleY}, {kTitleWidth, kScreenTitleHeight}), "overseer_menu_title", 60);
  OverseerScreenScrollView::Wiring w;
  w.UnlockedCardsGroup = Element(kUnlockedGroup, content, {0, -kListsTop}, {0, 0});
  w.TitleLocked = Element(kLockedTitle, content, {0, 0}, {900, V::kTitleHeight});
  Label(w.TitleLocked, "overseer_menu_locked_title", 40);
  w.LockedCardsGroup = Element(kLockedGroup, content, {0, 0}, {0, 0});
  w.unlockedCellPrefab = kUnlockedCellTemplate;
  w.lockedCellPrefab = kLockedCellTemplate;
  auto* scrollView = content->AddComponent<OverseerScreenScrollView>(w, overseers->OverseerCollection());

  auto* ui = screen->AddComponent<OverseerScreenUI>(scrollView, overseers,
                                                    ServiceLocator::GameServices::GetService<UIService::IUIMediator>());
  screen->SetActive(false);
  return ui;
}

}  // namespace Plumvale2::OverseerService::UI
