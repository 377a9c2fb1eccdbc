/*
 * Carries the rank-up popup from opening to unloading. Start looks up the services and the scene
 * argument, then ties the confirm button and the back key to one handler; that handler claims the
 * rank and starts the exit, whose animation event closes the scene. Three flags (claimed,
 * backKeyRegistered, closing) let each stage happen once, however the calls overlap.
 */
#include "quests/ui/tree_rank_up_popup.h"

#include <utility>

#include "ads/i_ads_service.h"
#include "audio/i_audio_service.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "foundation/game_services.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::GameQuests {

using ServiceLocator::GameServices;

void TreeRankUpPopup::Start() {
  sceneName = gameObject()->GetScene()->Name();
  sceneLoader = GameServices::GetService<SceneManagement::ISceneLoader>();
  audioService = GameServices::GetService<KxAudioService::IAudioService>();
  backKeyService = GameServices::GetService<IBackKeyService>();
  adsService = GameServices::GetService<Ads::IAdsService>();
  // Only the loader is required, as it holds the argument and unloads the scene. The other
  // services may be null and are checked where they are used.
  if (!sceneLoader) {
    engine::Log::Error("TreeRankUpPopup: no ISceneLoader is registered; \"" + sceneName + "\" cannot run.");
    return;
  }
  // Read under its own name: another popup opened in the same frame would be "the current scene".
  sceneArguments = sceneLoader->GetSceneArgumentsAs<RankUpSceneArgument>(sceneName);
  if (!sceneArguments) {
    engine::Log::Error("TreeRankUpPopup: \"" + sceneName +
                       "\" was opened without its RankUpSceneArgument; nothing can be claimed, so it closes.");
    ClosePopup();
    return;
  }
  if (auto* text = RankText.Get()) text->SetText(engine::Format("{0}", sceneArguments->RankLevel));
  if (auto* button = ConfirmButton.Get()) button->onClick.Add(this, &TreeRankUpPopup::OnClickButton);
  if (backKeyService) {
    backKeyService->RegisterEvent(BackKeyAction::Bind(this, &TreeRankUpPopup::OnClickButton), backKeyDelay);
    backKeyRegistered = true;
  }
}

void TreeRankUpPopup::UnregisterBackKey() {
  // The click, the close and OnDestroy all come through here; the flag lets only the first one
  // unregister.
  if (!backKeyRegistered || !backKeyService) return;
  backKeyRegistered = false;
  backKeyService->UnregisterEvent(BackKeyAction::Bind(this, &TreeRankUpPopup::OnClickButton));
}

void TreeRankUpPopup::OnDestroy() {
  UnregisterBackKey();
  if (auto* button = ConfirmButton.Get()) button->onClick.Remove(this, &TreeRankUpPopup::OnClickButton);
}

void TreeRankUpPopup::OnClickButton() {
  // The back key and a tap in one frame, or a tap during the exit animation, claim nothing more.
  if (claimed || !sceneArguments) return;
  // Set before the calls below, so one that leads back here is turned away.
  claimed = true;
  if (auto* button = ConfirmButton.Get()) button->SetInteractable(false);
  if (adsService) adsService->ShowInterstitialVideo(kInterstitialPlacement);
  if (audioService) audioService->PlayAudio(kConfirmSound, false, false);
  UnregisterBackKey();
  // Works on a copy, so the callable lives through its own call; an empty one is skipped.
  if (auto onClaim = sceneArguments->OnClaim) onClaim();
  if (auto* animator = popupAnimator.Get()) {
    animator->SetTrigger(kOutTrigger);
  } else {
    // Without an animator no closing event would ever arrive.
    ClosePopup();
  }
}

void TreeRankUpPopup::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == kClosePopupEvent) ClosePopup();
}

void TreeRankUpPopup::ClosePopup() {
  if (closing || !sceneLoader) return;
  closing = true;
  UnregisterBackKey();
  sceneLoader->UnloadScene(sceneName);
}

}  // namespace Plumvale2::GameQuests
