#pragma once

#include <map>
#include <memory>
#include <set>

#include "engine/subscription.h"
#include "features/i_landmarks_service.h"
#include "foundation/i_ui_controller.h"
#include "foundation/i_ui_mediator.h"

namespace Plumvale2::Ads {
class IAdsService;
}

namespace Plumvale2::Landmarks::UI {

class LandmarksUI;

// The landmarks panel's logic: builds the rows once, buys a level (one purchase per press: the
// row's button is off until the answer), keeps the rank lock with the quest rank, and the
// progress over all levels.
class LandmarksUIController final : public UIService::IUIController {
 public:
  LandmarksUIController(LandmarksUI& landmarksUI, std::shared_ptr<ILandmarksService> landmarksService,
                        std::shared_ptr<UIService::IUIMediator> uiMediator, std::shared_ptr<Ads::IAdsService> ads);
  ~LandmarksUIController() override;
  LandmarksUIController(const LandmarksUIController&) = delete;
  LandmarksUIController& operator=(const LandmarksUIController&) = delete;

  void Init() override;
  // Releases the rank events and the rows' purchase callbacks.
  void Destroy() override;

  void TryPurchaseLandmark(LandmarkEnum landmark);
  void UpdateProgress();
  void RefreshAllEntries(int rankLevel);
  void Close();

  static int CurrentRank();

 private:
  void OnPurchaseAnswered(LandmarkEnum landmark, bool success, const LandmarkEntry* entry, const LandmarkLevel& level);

  LandmarksUI& landmarksUI;
  std::shared_ptr<ILandmarksService> landmarksService;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  std::shared_ptr<Ads::IAdsService> ads;
  UIService::IUIMediator::ListenerToken rankUpToken, maxRankToken;
  std::map<LandmarkEnum, engine::Subscription> purchaseRequests;
  std::set<LandmarkEnum> pendingPurchases;
  bool initialised = false;
};

}  // namespace Plumvale2::Landmarks::UI
