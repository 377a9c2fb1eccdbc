#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/owned_event.h"
#include "engine/subscription.h"
#include "engine/text.h"
#include "features/landmark_enum.h"
#include "foundation/i_ui_mediator.h"
#include "localization/i_localization.h"
#include "qa/targets/i_landmarks_screen_qa_target.h"
#include "storage/i_credits.h"

namespace Plumvale2::Landmarks::UI {

class LandmarkGraphicsItem;
class LandmarksUIController;

// The bottom bar's landmarks panel ("SetLuxuryShop"): a row per landmark and the total progress.
// The view sits on an object that stays active; its `content` is what opens and what
// CloseBottomUIEvent hides. Its controller's subscriptions go with the view.
class LandmarksUI final : public engine::Component, public QATool::ILandmarksScreenQATarget {
 public:
  static constexpr const char* kCloseInterstitial = "close_landmark_screen";

  // Makes one row under the container (the row template).
  using RowFactory = std::function<LandmarkGraphicsItem*(engine::GameObject& container, LandmarkEnum landmark,
                                                         std::shared_ptr<KorvixGames::ICredits> credits,
                                                         std::shared_ptr<Plumvale2::Localization::ILocalization>)>;

  struct References {
    engine::GameObject* content = nullptr;
    engine::GameObject* landmarkItemsContainer = nullptr;
    engine::Text* progressText = nullptr;
    engine::Image* progressBarFill = nullptr;
    engine::Button* closeButton = nullptr;
    RowFactory landmarkGraphicsItem;
  };

  explicit LandmarksUI(References references);
  ~LandmarksUI() override;

  // Raised when the panel is shown (the builder closes the sibling panel on it).
  engine::OwnedEvent<LandmarksUI> Opened;

  void Show();
  void Hide();
  bool IsOpen() const;
  // Every row's rank lock again, with `rankLevel`, or with the current quest rank for 0.
  void RefreshAllEntries(int rankLevel);
  // "close_landmark_screen" (the ads service decides), then CloseBottomUIEvent.
  void Close();
  // The QA tools' preview: the rows as at `rank` until the next refresh; the rank is not stored.
  void RefreshEntriesAsRank(int rank) override;

  LandmarkGraphicsItem* AddRow(LandmarkEnum landmark);
  void SetProgress(int current, int total);
  LandmarksUIController* Controller() const { return landmarksUIController.get(); }

  std::map<LandmarkEnum, engine::Handle<LandmarkGraphicsItem>> landmarksItemsDict;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::GameObject> content, landmarkItemsContainer;
  engine::Handle<engine::Text> progressText;
  engine::Handle<engine::Image> progressBarFill;
  engine::Handle<engine::Button> closeButton;
  RowFactory landmarkGraphicsItem;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  std::shared_ptr<KorvixGames::ICredits> credits;
  std::shared_ptr<Plumvale2::Localization::ILocalization> localization;
  UIService::IUIMediator::ListenerToken closeBottomToken;
  std::unique_ptr<LandmarksUIController> landmarksUIController;
  engine::Subscription closeClick, languageChange;
};

}  // namespace Plumvale2::Landmarks::UI
