#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/owned_event.h"
#include "engine/subscription.h"
#include "engine/text.h"
#include "features/landmark_entry.h"
#include "features/landmark_level.h"
#include "localization/i_localization.h"

namespace Plumvale2::Landmarks::UI {

class FruitCostUI;

// One row of the landmarks screen: the title (or the rank that unlocks it), the current look, the
// level bar, the next level's price with its fruit cells, and the buy button, which stays off
// from a press until the purchase has answered.
class LandmarkGraphicsItem final : public engine::Component {
 public:
  static constexpr const char* LANDMARK_LEVEL_ANIMATION_KEY = "Level_";
  static constexpr const char* UNLOCK_TEXT_KEY = "luxury_goods_unlock";

  struct References {
    engine::Image* landmarkImage = nullptr;
    engine::Animator* levelBarAnimator = nullptr;
    // One pip per level, lit up to the current level.
    std::vector<engine::Image*> levelPips;
    engine::Button* buyButton = nullptr;
    engine::Text* landmarkTitle = nullptr;
    engine::Text* buyText = nullptr;
    std::vector<FruitCostUI*> fruitCostUis;
    engine::GameObject* fruitCostUiGroup = nullptr;
  };

  LandmarkGraphicsItem(References references, std::shared_ptr<Plumvale2::Localization::ILocalization> localization);
  ~LandmarkGraphicsItem() override;

  engine::OwnedEvent<LandmarkGraphicsItem, LandmarkEnum> OnTryPurchaseLandmark;

  void Setup(const LandmarkEntry& entry, const LandmarkLevel& level, int currentRank);
  void ApplyRankUnlock(int currentRank);
  // Off from the press until the purchase answers.
  void SetPurchasePending(bool pending);

  const LandmarkEntry* Entry() const { return landmarkEntry ? &*landmarkEntry : nullptr; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void BuyClicked();
  void RefreshBuyButton();

  engine::Handle<engine::Image> landmarkImage;
  engine::Handle<engine::Animator> levelBarAnimator;
  std::vector<engine::Handle<engine::Image>> levelPips;
  engine::Handle<engine::Button> buyButton;
  engine::Handle<engine::Text> landmarkTitle, buyText;
  std::vector<engine::Handle<FruitCostUI>> fruitCostUis;
  engine::Handle<engine::GameObject> fruitCostUiGroup;
  std::shared_ptr<Plumvale2::Localization::ILocalization> localization;
  std::optional<LandmarkEntry> landmarkEntry;
  int currentRank = 0;
  bool purchasePending = false;
  engine::Subscription buyClick;
};

}  // namespace Plumvale2::Landmarks::UI
