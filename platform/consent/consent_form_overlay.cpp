/*
 * Builds the two consent forms from plain canvas objects and reports the player's choice once.
 * Show lays out a backdrop, a panel, texts and buttons under one root object, then wires the
 * buttons to Choose. Choose hands the choice to the callback given to Show and has the root
 * destroyed. Both forms share this path; the privacy options add a line with the current choice
 * and a third button.
 */
#include "platform/consent/consent_form_overlay.h"

#include <string>
#include <utility>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "platform/stand_in/overlay_ui.h"

namespace platform {

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr const char* kConsentFormTitle = "Your privacy choices";
constexpr const char* kConsentFormBody =
    "Plumvale 2 and its partners would like to use data from this device, such as its identifier "
    "and how you play, to show you personalised ads and to measure how the game and its ads "
    "perform.\n\nYou can change your choice at any time in the game's settings.";
constexpr const char* kPrivacyOptionsTitle = "Privacy options";
constexpr const char* kPrivacyOptionsBody =
    "Choose whether Plumvale 2 and its partners may use data from this device to show you "
    "personalised ads and to measure them.";


}  // namespace

engine::Handle<ConsentFormOverlay> ConsentFormOverlay::Show(Kind kind, bool consented, Chosen chosen) {
  const bool form = kind == Kind::ConsentForm;
  // Child names start with this prefix, as in ConsentFormConsentButton or
  // PrivacyOptionsCloseButton, and the tests find the objects by these names.
  const std::string prefix = form ? "ConsentForm" : "PrivacyOptions";
  GameObject* root = GameObject::Create(form ? kConsentFormName : kPrivacyOptionsName);
  engine::Object::DontDestroyOnLoad(root);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // Opaque and full-screen: the platform's form hides the game and takes every touch.
  OverlayUi::Stretched(prefix + "Backdrop", root)->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(32, 36, 44));

  GameObject* panel = OverlayUi::Element(prefix + "Panel", root, {0, 0}, {960, 1300});
  panel->AddComponent<engine::Image>()->SetColor(engine::Color::White());
  const engine::Color ink = engine::Color::FromBytes(30, 30, 30);
  const engine::Color blue = engine::Color::FromBytes(26, 115, 232);
  OverlayUi::AlignedText(OverlayUi::Element(prefix + "Title", panel, {0, 520}, {860, 120}), form ? kConsentFormTitle : kPrivacyOptionsTitle, 64,
          engine::Alignment::MiddleLeft, ink);
  OverlayUi::AlignedText(OverlayUi::Element(prefix + "Body", panel, {0, 210}, {860, 480}), form ? kConsentFormBody : kPrivacyOptionsBody, 42,
          engine::Alignment::UpperLeft, ink);

  auto* overlay = root->AddComponent<ConsentFormOverlay>(std::move(chosen));
  // Buttons are 140 high and set 170 apart, which leaves 30 between them. The consent form has
  // them at -160 and -330; the privacy options start higher to fit a third, at -120, -290 and
  // -460.
  float buttonsTop = -160;
  if (!form) {
    OverlayUi::AlignedText(OverlayUi::Element(prefix + "Choice", panel, {0, 20}, {860, 80}),
            consented ? "Current choice: consent given" : "Current choice: no consent", 42,
            engine::Alignment::MiddleLeft, ink);
    buttonsTop = -120;
  }
  auto* consent = OverlayUi::ColouredButton(prefix + "ConsentButton", panel, {0, buttonsTop}, {860, 140}, "Consent", blue,
                            engine::Color::White());
  auto* refuse = OverlayUi::ColouredButton(prefix + "DoNotConsentButton", panel, {0, buttonsTop - 170}, {860, 140}, "Do not consent",
                           engine::Color::FromBytes(232, 240, 254), blue);
  // The buttons are children of the overlay's object, so they go with it.
  consent->onClick.Add([overlay] { overlay->Choose(Choice::Consent); });
  refuse->onClick.Add([overlay] { overlay->Choose(Choice::DoNotConsent); });
  if (!form) {
    auto* close = OverlayUi::ColouredButton(prefix + "CloseButton", panel, {0, buttonsTop - 340}, {860, 140}, "Close",
                            engine::Color::White(), blue);
    close->onClick.Add([overlay] { overlay->Choose(Choice::Close); });
  }
  return overlay;
}

void ConsentFormOverlay::Choose(Choice choice) {
  // An empty callback means the choice was already made. The overlay stays until the end of the
  // frame, so a second press can still get here, and it must not report again.
  if (!chosen_) return;
  // Moved into a local before the call, so the callback runs from storage that does not belong to
  // the overlay being destroyed.
  auto chosen = std::exchange(chosen_, nullptr);
  engine::Object::Destroy(gameObject());
  chosen(choice);
}

}  // namespace platform
