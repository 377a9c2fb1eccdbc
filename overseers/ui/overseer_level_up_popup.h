#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation_event_receiver.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "localization/text_localize.h"
#include "overseers/i_overseer_collection.h"
#include "overseers/ui/overseer_info_object.h"
#include "overseers/ui/overseer_level_up_button.h"
#include "overseers/ui/overseer_level_up_cost_ui.h"
#include "overseers/ui/overseer_rarity_tag_ui.h"
#include "overseers/ui/overseer_screen_scroll_view_cell.h"
#include "overseers/ui/overseer_stars_indicator_ui.h"
#include "overseers/ui/overseer_stars_progress_indicator_ui.h"
#include "overseers/ui/overseer_status_ui.h"
#include "startup/back_key_action.h"

namespace Plumvale2 {
class IBackKeyService;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// "ManagerPopup": one overseer's card, rarity, level and bonuses, stars and the way to the next,
// the next level's cost and the level-up buttons. It follows the overseer's Updated, so a level-up
// refreshes it in place. It reads its record and closes by its own scene's name; without a record
// for an unlocked overseer it logs an error and closes. The close animation's "ClosePopup" event,
// the back key and ClosePopup() close it.
class OverseerLevelUpPopup final : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* kSceneName = "ManagerPopup";
  static constexpr float kBackKeyDelay = 0.5f;
  static constexpr const char* kLevelUpStateKey = "manager_popup_state_levelup";
  static constexpr const char* kRankUpStateKey = "manager_popup_state_rankup";
  static constexpr const char* kMaxLevelStateKey = "manager_popup_state_max";

  struct Wiring {
    OverseerScreenScrollViewCell* overseerCell = nullptr;
    OverseerStatusUI* statusUI = nullptr;
    OverseerRarityTagUI* rarityTagUI = nullptr;
    OverseerStarsIndicatorUI* starsIndicatorUI = nullptr;
    OverseerStarsProgressIndicatorUI* overseerStarsProgressIndicatorUI = nullptr;
    OverseerLevelUpCostUI* levelUpCostUI = nullptr;
    std::vector<OverseerLevelUpButton*> levelUpButtons;
    KorvixGames::VellumLocalization::UI::TextLocalize* popupTitle = nullptr;
    OverseerInfoObject* overseerInfoObject = nullptr;
    engine::Animator* cardStateAnimator = nullptr;
    engine::Animator* levelUpStateAnimator = nullptr;
    // Names the state the animator shows: next level, next star, or the maximum.
    KorvixGames::VellumLocalization::UI::TextLocalize* stateLabel = nullptr;
  };

  OverseerLevelUpPopup(Wiring wiring, std::shared_ptr<IOverseerCollection> collection,
                       std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
                       std::shared_ptr<IBackKeyService> backKey);

  void Setup(const std::string& overseerId);
  void UpdatePopup();
  // Unloads the popup's own scene; only the first call counts.
  void ClosePopup();

  void OnAnimationEvent(const engine::AnimationEvent& event) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Reads the record, shows the overseer and takes the back key.
  void Open();
  void Listen();

  Wiring wiring;
  std::shared_ptr<IOverseerCollection> collection;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<IBackKeyService> backKey;
  std::shared_ptr<OverseerInfo> overseerInfo;
  engine::Subscription recordUpdated;
  BackKeyAction closeAction;
  std::string sceneName;
  bool started = false;
  bool buttonsSetUp = false;
  bool closing = false;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
