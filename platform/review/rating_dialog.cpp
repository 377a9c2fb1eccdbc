/*
 * Builds the rating dialog from overlay elements and turns its clicks into one answer for the
 * review service. Show creates the objects and hands the buttons to the component, Awake connects
 * them, Choose remembers a star count, and Close reports it and destroys the dialog. The answered
 * flag is shared by Close and OnDestroy, so the service hears from a dialog once, whichever of
 * them comes first. The service is held weakly, so an open dialog does not keep it alive.
 */
#include "platform/review/rating_dialog.h"

#include <string>
#include <utility>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "platform/review/local_store_review.h"
#include "platform/stand_in/overlay_ui.h"

namespace platform {

namespace {

constexpr engine::Color kStarOff = engine::Color::FromBytes(200, 200, 205);
constexpr engine::Color kStarOn = engine::Color::FromBytes(245, 180, 20);
const char* const kStarGlyph = "\xe2\x98\x85";  // U+2605 BLACK STAR

}  // namespace

RatingDialog* RatingDialog::Show(std::weak_ptr<LocalStoreReview> review, int reviewInfo) {
  if (engine::Runtime::Current() == nullptr) return nullptr;
  engine::GameObject* root = OverlayUi::KeptCanvas("RatingDialog", 20);
  OverlayUi::Fill(OverlayUi::Stretched("RatingBackdrop", root), {0, 0, 0, 0.55f});
  engine::GameObject* panel = OverlayUi::Element("RatingPanel", root, {0, 0}, {900, 760});
  OverlayUi::Fill(panel, engine::Color::White());
  OverlayUi::Label(OverlayUi::Element("RatingTitle", panel, {0, 270}, {820, 100}), "Rate this app", 60);
  OverlayUi::Label(OverlayUi::Element("RatingPrompt", panel, {0, 160}, {820, 100}),
                   "Enjoying it? Tap a star to rate it on the store.", 38, engine::Color::FromBytes(80, 80, 90))
      ->SetWrap(true);
  std::array<engine::Button*, kStars> stars{};
  for (int i = 0; i < kStars; ++i) {
    // Centres the row on the middle star: i = 0, 2 and 4 give x = -300, 0 and 300.
    const float x = (static_cast<float>(i) - 2) * 150;
    engine::GameObject* star = OverlayUi::Element("RatingStar" + std::to_string(i + 1), panel, {x, 10}, {130, 130});
    OverlayUi::Fill(star, engine::Color::Clear());
    stars[static_cast<std::size_t>(i)] = star->AddComponent<engine::Button>();
    OverlayUi::Label(OverlayUi::Stretched("Glyph", star), kStarGlyph, 110, kStarOff);
  }
  engine::Button* notNow = OverlayUi::LabelledButton("RatingNotNowButton", panel, {-210, -250}, {360, 130}, "Not now");
  engine::Button* submit = OverlayUi::LabelledButton("RatingSubmitButton", panel, {210, -250}, {360, 130}, "Submit");
  // Added last, because the component needs the finished buttons as constructor arguments before
  // Awake connects them.
  return root->AddComponent<RatingDialog>(std::move(review), reviewInfo, stars, submit, notNow);
}

RatingDialog::RatingDialog(std::weak_ptr<LocalStoreReview> review, int reviewInfo,
                           std::array<engine::Button*, kStars> stars, engine::Button* submit, engine::Button* notNow)
    : review(std::move(review)), reviewInfo(reviewInfo), submitButton(submit), notNowButton(notNow) {
  for (std::size_t i = 0; i < stars.size(); ++i) starButtons[i] = stars[i];
}

void RatingDialog::Awake() {
  // Star index i is zero-based while ratings start at 1, so the first star chooses 1 and the last
  // chooses 5.
  for (int i = 0; i < kStars; ++i)
    if (auto* star = starButtons[static_cast<std::size_t>(i)].Get()) star->onClick.Add([this, i] { Choose(i + 1); });
  if (auto* b = submitButton.Get()) {
    b->SetInteractable(false);
    // Reads chosen at the moment of the click, so changing the star before submitting sends the
    // latest choice.
    b->onClick.Add([this] { Close(chosen); });
  }
  if (auto* b = notNowButton.Get()) b->onClick.Add([this] { Close(std::nullopt); });
}

void RatingDialog::OnDestroy() {
  // The handlers capture this, so they are removed before the component goes away. A handle may
  // already be empty if its button was destroyed first.
  for (auto& star : starButtons)
    if (auto* b = star.Get()) b->onClick.Clear();
  if (auto* b = submitButton.Get()) b->onClick.Clear();
  if (auto* b = notNowButton.Get()) b->onClick.Clear();
  // Gone without an answer (the game quit): the flow still ends.
  if (!answered) {
    answered = true;
    // If the service is already gone there is nobody to tell, and the answer is dropped.
    if (const auto service = review.lock()) service->Answer(reviewInfo, std::nullopt);
  }
}

void RatingDialog::Choose(int stars) {
  if (answered) return;
  chosen = stars;
  // Repaints all the stars each time, so a lower choice also turns stars off. With stars = 4,
  // indices 0 to 3 light up and index 4 stays grey.
  for (int i = 0; i < kStars; ++i) {
    auto* star = starButtons[static_cast<std::size_t>(i)].Get();
    if (star == nullptr) continue;
    if (auto* glyph = star->gameObject()->GetComponentInChildren<engine::Text>())
      glyph->SetColor(i < stars ? kStarOn : kStarOff);
  }
  if (auto* b = submitButton.Get()) b->SetInteractable(true);
}

void RatingDialog::Close(std::optional<int> stars) {
  if (answered) return;
  // Set before the service is called and the object destroyed, so neither a second click nor
  // OnDestroy can answer again.
  answered = true;
  if (const auto service = review.lock()) service->Answer(reviewInfo, stars);
  engine::Object::Destroy(gameObject());
}

}  // namespace platform
