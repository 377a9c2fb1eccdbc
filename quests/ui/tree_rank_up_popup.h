#pragma once

#include <memory>
#include <string>

#include "engine/animation_event_receiver.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/text.h"
#include "quests/ui/rank_up_scene_argument.h"

namespace Plumvale2 {
class IBackKeyService;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}
namespace Plumvale2::Ads {
class IAdsService;
}
namespace KxAudioService {
class IAudioService;
}

namespace Plumvale2::GameQuests {

// View of "TreeRankUpPopup" and "TreeRankMaxPopup": shows the rank about to be reached; the
// confirm button or the back key claims it once, then the exit animation ("Out") ends in
// "ClosePopup", which unloads the popup's own scene. Opened without its RankUpSceneArgument it
// logs an error and closes.
class TreeRankUpPopup final : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* kInterstitialPlacement = "close_rank_up_screen";
  static constexpr const char* kConfirmSound = "sfx_increase_tree_rank_popup";
  static constexpr const char* kOutTrigger = "Out";
  static constexpr const char* kClosePopupEvent = "ClosePopup";

  TreeRankUpPopup(engine::Text* rankText, engine::Button* confirmButton, engine::Animator* animator)
      : RankText(rankText), ConfirmButton(confirmButton), popupAnimator(animator) {}

  void OnClickButton();
  // Unloads this popup's own scene. Only the first call counts.
  void ClosePopup();
  void OnAnimationEvent(const engine::AnimationEvent& event) override;

  float backKeyDelay = 0.5f;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void UnregisterBackKey();

  engine::Handle<engine::Text> RankText;
  engine::Handle<engine::Button> ConfirmButton;
  engine::Handle<engine::Animator> popupAnimator;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<RankUpSceneArgument> sceneArguments;
  std::shared_ptr<KxAudioService::IAudioService> audioService;
  std::shared_ptr<IBackKeyService> backKeyService;
  std::shared_ptr<Ads::IAdsService> adsService;
  std::string sceneName;
  bool backKeyRegistered = false;
  bool claimed = false;
  bool closing = false;
};

}  // namespace Plumvale2::GameQuests
