/*
 * Builds a full-screen ad out of engine UI elements and runs its countdown until the player closes
 * it. Show assembles the canvas, texts and buttons, then gives the component the pointers that
 * ShowCountdown writes through. Update lowers the remaining seconds, and that same value decides
 * whether Close is accepted and what it reports. Button presses reach the owner through the two
 * callbacks passed to Show.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/ui_elements.h"

namespace platform {

namespace {

using engine::ui::Element;
using engine::ui::Stretched;

using engine::GameObject;
using engine::Vector2;

engine::Text* AddText(GameObject* go, std::string text, float fontSize, engine::Color color) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(std::move(text));
  t->SetFontSize(fontSize);
  t->SetAlignment(engine::Alignment::MiddleCenter);
  t->SetColor(color);
  // Text takes no raycasts, so a label stretched over a button does not come between the touch and
  // the button's image.
  t->SetRaycastTarget(false);
  return t;
}

engine::Button* AddButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                          std::string label, engine::Color fill, engine::Color ink) {
  GameObject* go = Element(name, parent, position, size);
  go->AddComponent<engine::Image>()->SetColor(fill);
  auto* button = go->AddComponent<engine::Button>();
  AddText(Stretched(name + "Label", go), std::move(label), 44, ink);
  return button;
}

}  // namespace

engine::Handle<AdOverlay> AdOverlay::Show(bool rewarded, bool personalised, double countdownSeconds, Clicked clicked,
                                          Closed closed) {
  GameObject* root = GameObject::Create(kName);
  engine::Object::DontDestroyOnLoad(root);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // Opaque, full-screen and a raycast target: the ad hides the game and takes every touch.
  Stretched("AdSdkBackdrop", root)->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(12, 14, 20));

  const engine::Color white = engine::Color::White();
  const engine::Color accent = engine::Color::FromBytes(255, 196, 61);
  AddText(Element("AdSdkTitle", root, {0, 520}, {960, 120}), rewarded ? "Rewarded ad" : "Interstitial ad", 72, white);
  AddText(Element("AdSdkConsentText", root, {0, 400}, {960, 80}),
          personalised ? "Ads: personalised" : "Ads: limited", 40, engine::Color::FromBytes(170, 176, 190));
  // The constructor leaves countdown_ and close_ null. Both are filled in below, before the first
  // ShowCountdown, which writes to countdown_ without a null check.
  auto* overlay = root->AddComponent<AdOverlay>(rewarded, countdownSeconds, std::move(clicked), std::move(closed));
  overlay->countdown_ = AddText(Element("AdSdkCountdownText", root, {0, 150}, {960, 120}), "", 64, accent);
  auto* click = AddButton("AdSdkClickButton", root, {0, -150}, {760, 140}, "Learn more", accent,
                          engine::Color::FromBytes(20, 20, 20));
  auto* close = AddButton("AdSdkCloseButton", root, {380, 820}, {200, 110}, "Close", engine::Color::FromBytes(60, 64, 76),
                          white);
  overlay->close_ = close->gameObject();
  click->onClick.Add([overlay] { overlay->Click(); });
  close->onClick.Add([overlay] { overlay->Close(); });
  overlay->ShowCountdown();
  return overlay;
}

AdOverlay::AdOverlay(bool rewarded, double countdownSeconds, Clicked clicked, Closed closed)
    : rewarded_(rewarded), secondsLeft_(countdownSeconds), clicked_(std::move(clicked)), closed_(std::move(closed)) {}

void AdOverlay::Update() {
  if (secondsLeft_ <= 0) return;
  // Clamped so the countdown ends at exactly 0, after which Update returns early and the text
  // stays as it is.
  secondsLeft_ = std::max(0.0, secondsLeft_ - engine::Time::UnscaledDeltaTime());
  ShowCountdown();
}

void AdOverlay::ShowCountdown() {
  // Rounded up, so 4.2 s left reads as 5 and 0.1 s as 1. Zero appears only when the time is really
  // over, the same moment Close begins to accept an interstitial.
  const int seconds = static_cast<int>(std::ceil(secondsLeft_));
  // The text is rebuilt only when the whole second changes. shownSeconds_ starts at -1, so the
  // first call gets through even with a countdown of 0.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (seconds > 0)
    countdown_->SetText((rewarded_ ? "Reward in " : "Ad ends in ") + std::to_string(seconds) + " s");
  else
    countdown_->SetText(rewarded_ ? "Reward earned" : "You may close the ad");
  // An interstitial offers its close button only once the countdown has run out.
  if (close_) close_->SetActive(rewarded_ || seconds == 0);
}

void AdOverlay::Click() {
  if (clicked_) clicked_();
}

void AdOverlay::Close() {
  if (!closed_ || (!rewarded_ && secondsLeft_ > 0)) return;
  // Emptying closed_ before the call makes a second press, or a Close from inside the callback,
  // return at the check above.
  auto closed = std::exchange(closed_, nullptr);
  engine::Object::Destroy(gameObject());
  closed(secondsLeft_ <= 0);
}

}  // namespace platform
