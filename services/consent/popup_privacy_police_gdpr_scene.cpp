/*
 * Builds the consent popup's object tree in code and hands its parts to the component that runs
 * it. Register stores a builder under the scene's name. When the scene manager loads that scene,
 * Build first works out whether other scenes are open, then lays out the full-screen layers and
 * the panel, collecting pointers in a Wiring as it goes. The component is added last with that
 * Wiring, and from then on it decides which layers show and what the buttons do.
 */
#include "services/consent/popup_privacy_police_gdpr_scene.h"

#include <string>
#include <utility>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "platform/url_opener.h"
#include "services/consent/popup_privacy_policy_gdpr_graphics.h"

namespace KorvixGames {

namespace {

using engine::ui::Element;
using engine::ui::Stretched;

using engine::Color;
using engine::GameObject;
using engine::Vector2;

engine::Text* AddText(GameObject* go, float fontSize, engine::Alignment alignment, Color color) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetFontSize(fontSize);
  t->SetAlignment(alignment);
  t->SetColor(color);
  // The labels lie over their buttons and would otherwise catch the touches meant for them.
  t->SetRaycastTarget(false);
  return t;
}

// A button whose label is its child `labelName`.
engine::Button* AddButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color fill,
                          const std::string& labelName, float fontSize, Color ink, engine::Text** label) {
  GameObject* go = Element(name, parent, position, size);
  go->AddComponent<engine::Image>()->SetColor(fill);
  auto* button = go->AddComponent<engine::Button>();
  *label = AddText(Stretched(labelName, go), fontSize, engine::Alignment::MiddleCenter, ink);
  return button;
}

}  // namespace

void PopupPrivacyPoliceGDPRScene::Register(std::shared_ptr<platform::UrlOpener> urlOpener) {
  // The builder owns a share of the opener for as long as it stays registered, and each build
  // passes on a copy, so the scene can be loaded again after an unload.
  engine::SceneManager::Register(kName, [urlOpener = std::move(urlOpener)](engine::Scene& scene) { Build(scene, urlOpener); });
}

void PopupPrivacyPoliceGDPRScene::Build(engine::Scene& scene, std::shared_ptr<platform::UrlOpener> urlOpener) {
  // The scene being built counts among the open ones: more than one means it opens over others.
  const bool isPopup = engine::SceneManager::OpenScenes().size() > 1;
  GameObject* root = scene.CreateObject(kName);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);

  PopupPrivacyPolicyGDPRGraphics::Wiring w;
  w.BackgroundImage = Stretched("BackgroundImage", root)->AddComponent<engine::Image>();
  w.BackgroundImage->SetColor(Color::FromBytes(46, 94, 62));
  w.PopupOverlay = Stretched("PopupOverlay", root)->AddComponent<engine::Image>();
  // Black at 0.6 leaves 40 % of what lies below: a game colour of (120, 200, 250) comes out as
  // (48, 80, 100).
  w.PopupOverlay->SetColor({0, 0, 0, 0.6f});
  GameObject* background = Stretched("BackgroundButton", root);
  // Draws nothing, but gives the button a screen-wide area to be touched. It is created before the
  // panel so that the panel lies above it.
  background->AddComponent<engine::Image>()->SetColor(Color::Clear());
  w.BackgroundButton = background->AddComponent<engine::Button>();

  // The panel takes the touches that miss its buttons, so they do not reach the background.
  GameObject* panel = Element("Panel", root, {0, 0}, {940, 1320});
  panel->AddComponent<engine::Image>()->SetColor(Color::FromBytes(250, 246, 236));
  const Color ink = Color::FromBytes(40, 40, 40);
  const Color link = Color::FromBytes(25, 103, 210);
  w.popupTitleLabel = AddText(Element("PopupTitleLabel", panel, {0, 560}, {860, 120}), 64,
                              engine::Alignment::MiddleCenter, ink);
  // Positions are centres measured from the panel's centre. This box spans 480 down to -80, so it
  // ends 20 units below the title (620 to 500) and 50 above the agree button (-130 to -270).
  // Moving one element means checking its neighbours the same way.
  w.popupBodyLabel = AddText(Element("PopupBodyLabel", panel, {0, 200}, {860, 560}), 40, engine::Alignment::UpperLeft, ink);
  w.AcceptButton = AddButton("AcceptButton", panel, {0, -200}, {760, 140}, Color::FromBytes(67, 160, 71),
                             "AcceptButtonLabel", 50, Color::White(), &w.acceptButtonLabel);
  w.RefuseButton = AddButton("RefuseButton", panel, {0, -370}, {760, 140}, Color::FromBytes(224, 224, 224),
                             "RefuseButtonLabel", 50, ink, &w.refuseButtonLabel);
  w.PrivacyPolicyButton = AddButton("PrivacyPolicyButton", panel, {0, -500}, {760, 80}, Color::Clear(),
                                    "PrivacyPolicyLabel", 38, link, &w.privacyPolicyLabel);
  w.TermsOfServiceButton = AddButton("TermsOfServiceButton", panel, {0, -590}, {760, 80}, Color::Clear(),
                                     "TermsOfServiceLabel", 38, link, &w.termsOfServiceLabel);
  // Added once the Wiring is complete, because the constructor copies the pointers and does not
  // look at w again.
  root->AddComponent<PopupPrivacyPolicyGDPRGraphics>(w, std::move(urlOpener), isPopup);
}

}  // namespace KorvixGames
