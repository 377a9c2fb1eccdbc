/*
 * Fills the landmarks panel from the landmarks service and carries purchases between the two. Init
 * builds the rows, and a row's press goes through TryPurchaseLandmark to the service, whose answer
 * comes back through OnPurchaseAnswered. The set of pending landmarks links these two steps and
 * keeps a landmark to one open request. The rows themselves are kept in the view's
 * landmarksItemsDict, as handles that may turn empty.
 */
#include "features/ui/landmarks_ui_controller.h"

#include <string>

#include "ads/i_ads_service.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "features/ui/landmark_graphics_item.h"
#include "features/ui/landmarks_ui.h"
#include "features/ui/purchased_landmark_ui_event.h"
#include "foundation/events/ui_events.h"
#include "quests/quests_rank_scriptable_object.h"

namespace Plumvale2::Landmarks::UI {

namespace Events = UIService::Events;

LandmarksUIController::LandmarksUIController(LandmarksUI& landmarksUI, std::shared_ptr<ILandmarksService> landmarksService,
                                             std::shared_ptr<UIService::IUIMediator> uiMediator,
                                             std::shared_ptr<Ads::IAdsService> ads)
    : landmarksUI(landmarksUI),
      landmarksService(std::move(landmarksService)),
      uiMediator(std::move(uiMediator)),
      ads(std::move(ads)) {}

// Destroy checks the initialised flag, so it does no harm that the view has already called it.
LandmarksUIController::~LandmarksUIController() { Destroy(); }

int LandmarksUIController::CurrentRank() { return Quests::Persistence::QuestsRankScriptableObject::Shared()->RankLevel; }

void LandmarksUIController::Init() {
  if (initialised) return;
  initialised = true;
  const int rank = CurrentRank();
  for (const LandmarkEntry& entry : landmarksService->GetLandmarks()) {
    // A landmark not bought yet shows its first level's picture with the bar at 0.
    LandmarkLevel level = landmarksService->GetLandmarkLevelConfig(entry.Name, entry.Level == 0 ? 1 : entry.Level);
    if (entry.Level == 0) level.Level = 0;
    LandmarkGraphicsItem* row = landmarksUI.AddRow(entry.Name);
    if (!row) continue;
    // The subscription is stored because Destroy ends the row callbacks by clearing this map; the
    // lambda holds this controller.
    purchaseRequests[entry.Name] =
        row->OnTryPurchaseLandmark.Add([this](LandmarkEnum landmark) { TryPurchaseLandmark(landmark); });
    row->Setup(entry, level, rank);
    landmarksUI.landmarksItemsDict[entry.Name] = engine::Handle<LandmarkGraphicsItem>(row);
  }
  UpdateProgress();
  if (uiMediator) {
    rankUpToken = uiMediator->RegisterEventCallback<Events::TreeRankUpUIEvent>(
        [this](const Events::TreeRankUpUIEvent*) { RefreshAllEntries(0); });
    maxRankToken = uiMediator->RegisterEventCallback<Events::MaxTreeRankUIEvent>(
        [this](const Events::MaxTreeRankUIEvent*) { RefreshAllEntries(0); });
  }
}

void LandmarksUIController::Destroy() {
  if (!initialised) return;
  initialised = false;
  if (uiMediator) {
    uiMediator->UnRegisterEventCallback<Events::TreeRankUpUIEvent>(rankUpToken);
    uiMediator->UnRegisterEventCallback<Events::MaxTreeRankUIEvent>(maxRankToken);
  }
  purchaseRequests.clear();
}

void LandmarksUIController::TryPurchaseLandmark(LandmarkEnum landmark) {
  // A second request for a landmark still waiting stops here. The mark is set before the service
  // is called, since the service may answer within the call.
  if (!pendingPurchases.insert(landmark).second) return;
  if (auto row = landmarksUI.landmarksItemsDict[landmark]) row->SetPurchasePending(true);
  // The answer may come after the panel is gone.
  engine::Handle<LandmarksUI> view(&landmarksUI);
  // The callback reaches the controller through the view's handle, so an answer finds nothing to
  // call once the view or its controller is gone.
  landmarksService->UpgradeLandmark(
      landmark, [view, landmark](bool success, const LandmarkEntry* entry, const LandmarkLevel& level) {
        if (LandmarksUI* ui = view.Get())
          if (LandmarksUIController* controller = ui->Controller())
            controller->OnPurchaseAnswered(landmark, success, entry, level);
      });
}

void LandmarksUIController::OnPurchaseAnswered(LandmarkEnum landmark, bool success, const LandmarkEntry* entry,
                                               const LandmarkLevel& level) {
  // Cleared on success and failure alike, otherwise this landmark could not be bought again.
  pendingPurchases.erase(landmark);
  LandmarkGraphicsItem* row = landmarksUI.landmarksItemsDict[landmark].Get();
  if (row) row->SetPurchasePending(false);
  if (!success || !entry) {
    const LandmarkGraphicsItem* shown = row;
    // The level that was asked for: a row showing level 0 logs level 1. It is 0 when there is no
    // row or the row has no entry.
    const int next = shown && shown->Entry() ? shown->Entry()->Level + 1 : 0;
    engine::Log::Info("[LANDMARKS] " + std::string(LandmarkEnumName(landmark)) + " level " + std::to_string(next) +
                      " not bought: not enough credits.");
    return;
  }
  if (uiMediator) {
    uiMediator->DispatchEvent(PurchasedLandmarkUIEvent(landmark, level.Level));
    uiMediator->DispatchEvent<Events::CloseBottomUIEvent>();
  }
  // The row is set up even though the close event has just gone out, so the next opening shows the
  // new level and its price.
  if (row) row->Setup(*entry, level, CurrentRank());
  UpdateProgress();
}

void LandmarksUIController::UpdateProgress() {
  int current = 0;
  // Levels are summed over all landmarks: with one at level 1, the rest at 0 and a total of 3, the
  // panel reads "1/3".
  for (const LandmarkEntry& entry : landmarksService->GetLandmarks()) current += entry.Level;
  landmarksUI.SetProgress(current, landmarksService->GetTotalLandmarksLevels());
}

void LandmarksUIController::RefreshAllEntries(int rankLevel) {
  const int rank = rankLevel == 0 ? CurrentRank() : rankLevel;
  for (auto& [landmark, row] : landmarksUI.landmarksItemsDict)
    if (LandmarkGraphicsItem* item = row.Get()) item->ApplyRankUnlock(rank);
}

void LandmarksUIController::Close() {
  // The closing below does not wait for the ad and happens without an ads service too.
  if (ads) ads->ShowInterstitialVideo(LandmarksUI::kCloseInterstitial);
  if (uiMediator) {
    uiMediator->DispatchEvent<Events::CloseBottomUIEvent>();
  } else {
    landmarksUI.Hide();
  }
}

}  // namespace Plumvale2::Landmarks::UI
