/*
 * Puts the landmarks panel on screen and passes its input on. Start looks up the services and
 * builds the controller, which calls back into AddRow and SetProgress to fill the view, while
 * Close and RefreshAllEntries are forwarded to it. The credits and localization lookups have to
 * come before the controller's Init, because AddRow hands both to the row factory. OnDestroy
 * releases the callbacks, which hold a bare pointer to this view.
 */
#include "features/ui/landmarks_ui.h"

#include <string>

#include "ads/i_ads_service.h"
#include "features/i_landmarks_service.h"
#include "features/ui/landmark_graphics_item.h"
#include "features/ui/landmarks_ui_controller.h"
#include "features/ui/service_lookup.h"
#include "foundation/events/ui_events.h"

namespace Plumvale2::Landmarks::UI {

LandmarksUI::LandmarksUI(References references)
    : content(references.content),
      landmarkItemsContainer(references.landmarkItemsContainer),
      progressText(references.progressText),
      progressBarFill(references.progressBarFill),
      closeButton(references.closeButton),
      landmarkGraphicsItem(std::move(references.landmarkGraphicsItem)) {}

LandmarksUI::~LandmarksUI() = default;

void LandmarksUI::Start() {
  using FeaturesUI::LookupService;
  uiMediator = LookupService<UIService::IUIMediator>("LandmarksUI", "IUIMediator", "closing the panel");
  if (uiMediator)
    closeBottomToken = uiMediator->RegisterEventCallback<UIService::Events::CloseBottomUIEvent>(
        [this](const UIService::Events::CloseBottomUIEvent*) { Hide(); });
  // Wired before the service check below, so the panel can still be closed when there is no
  // landmarks service and hence no controller.
  if (engine::Button* b = closeButton.Get()) closeClick = b->onClick.Add(this, &LandmarksUI::Close);
  auto service = LookupService<ILandmarksService>("LandmarksUI", "ILandmarksService", "the landmarks panel");
  if (!service) return;
  credits = LookupService<KorvixGames::ICredits>("LandmarksUI", "ICredits", "the fruit cost cells");
  localization =
      LookupService<Plumvale2::Localization::ILocalization>("LandmarksUI", "ILocalization", "the landmark titles");
  landmarksUIController = std::make_unique<LandmarksUIController>(
      *this, std::move(service), uiMediator,
      LookupService<Ads::IAdsService>("LandmarksUI", "IAdsService", "the closing interstitial"));
  landmarksUIController->Init();
  // Passing 0 uses the stored quest rank, so a language change also ends a QA preview rank.
  if (localization) languageChange = localization->OnLanguageChange().Add([this] { RefreshAllEntries(0); });
}

void LandmarksUI::OnDestroy() {
  if (uiMediator) uiMediator->UnRegisterEventCallback<UIService::Events::CloseBottomUIEvent>(closeBottomToken);
  closeClick.Reset();
  languageChange.Reset();
  if (landmarksUIController) landmarksUIController->Destroy();
  // From here Controller() returns null, which is how a purchase answer that comes late gets
  // dropped.
  landmarksUIController.reset();
}

void LandmarksUI::Show() {
  if (engine::GameObject* panel = content.Get()) panel->SetActive(true);
  Opened.Invoke();
}

void LandmarksUI::Hide() {
  if (engine::GameObject* panel = content.Get()) panel->SetActive(false);
}

bool LandmarksUI::IsOpen() const {
  const engine::GameObject* panel = content.Get();
  return panel && panel->ActiveSelf();
}

void LandmarksUI::RefreshAllEntries(int rankLevel) {
  if (landmarksUIController) landmarksUIController->RefreshAllEntries(rankLevel);
}

void LandmarksUI::RefreshEntriesAsRank(int rank) { RefreshAllEntries(rank); }

void LandmarksUI::Close() {
  // The controller's way also asks for the interstitial. Without a controller the event alone
  // closes the panel, and without a mediator the panel hides itself.
  if (landmarksUIController) {
    landmarksUIController->Close();
  } else if (uiMediator) {
    uiMediator->DispatchEvent<UIService::Events::CloseBottomUIEvent>();
  } else {
    Hide();
  }
}

LandmarkGraphicsItem* LandmarksUI::AddRow(LandmarkEnum landmark) {
  engine::GameObject* container = landmarkItemsContainer.Get();
  // The controller skips a landmark whose row comes back null.
  if (!container || !landmarkGraphicsItem) return nullptr;
  return landmarkGraphicsItem(*container, landmark, credits, localization);
}

void LandmarksUI::SetProgress(int current, int total) {
  // A total of 0 must give an empty bar, not a division by zero; the text then reads "0/0".
  if (engine::Image* fill = progressBarFill.Get()) fill->SetFillAmount(FeaturesUI::FillOf(current, total));
  if (engine::Text* text = progressText.Get()) text->SetText(std::to_string(current) + "/" + std::to_string(total));
}

}  // namespace Plumvale2::Landmarks::UI
