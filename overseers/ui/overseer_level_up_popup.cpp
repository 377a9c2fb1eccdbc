/*
 * Runs one overseer's popup from opening to closing. Open is reached from Start on the first
 * showing and from OnEnable on later ones; it reads the scene arguments, checks the overseer and
 * passes its id to Setup, which fills the parts and subscribes to the record. After that each
 * record update runs UpdatePopup, which chooses between the level-up, rank-up and maximum states.
 * OnDisable releases the subscription and the back key, while ClosePopup sets a flag that stops
 * any later Open.
 */
#include "overseers/ui/overseer_level_up_popup.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "overseers/ui/overseer_level_up_scene_arguments.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

OverseerLevelUpPopup::OverseerLevelUpPopup(Wiring wiring, std::shared_ptr<IOverseerCollection> collection,
                                           std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
                                           std::shared_ptr<IBackKeyService> backKey)
    : wiring(std::move(wiring)),
      collection(std::move(collection)),
      sceneLoader(std::move(sceneLoader)),
      backKey(std::move(backKey)) {}

void OverseerLevelUpPopup::Start() {
  started = true;
  Open();
}

void OverseerLevelUpPopup::OnEnable() {
  // The first showing waits for Start, when every part of the popup is awake.
  if (started) Open();
}

void OverseerLevelUpPopup::Open() {
  if (closing) return;
  // Kept from the first opening, so the argument lookup and the later unload use the same name.
  if (sceneName.empty()) sceneName = gameObject()->GetScene() ? gameObject()->GetScene()->Name() : kSceneName;
  // Read under its own name: a popup opened on top in the same frame would be "the current scene".
  const auto args = sceneLoader ? sceneLoader->GetSceneArgumentsAs<OverseerLevelUpSceneArguments>(sceneName) : nullptr;
  if (!args) {
    engine::Log::Error(sceneName + ": opened without its OverseerLevelUpSceneArguments; the popup closes.");
    ClosePopup();
    return;
  }
  const auto info = collection ? (*collection)[args->OverseerId] : nullptr;
  // An overseer at its top level needs a level row too, or the popup closes here, although the
  // maximum state shows no cost.
  if (!info || !info->Unlocked() || !info->CurrentLevelData()) {
    engine::Log::Error(sceneName + ": there is no unlocked overseer \"" + args->OverseerId + "\"; the popup closes.");
    ClosePopup();
    return;
  }
  Setup(args->OverseerId);
  if (backKey) {
    // The bound action is stored because OnDisable needs the same one to unregister it.
    closeAction = BackKeyAction::Bind(this, &OverseerLevelUpPopup::ClosePopup);
    backKey->RegisterEvent(closeAction, kBackKeyDelay);
  }
}

void OverseerLevelUpPopup::OnDisable() {
  recordUpdated.Reset();
  if (backKey && closeAction) backKey->UnregisterEvent(closeAction);
  closeAction = {};
}

void OverseerLevelUpPopup::Listen() {
  // Showing the popup again comes through here, and a leftover subscription would refresh it twice
  // per update.
  recordUpdated.Reset();
  if (overseerInfo) recordUpdated = overseerInfo->Updated().Add([this] { UpdatePopup(); });
}

void OverseerLevelUpPopup::Setup(const std::string& overseerId) {
  if (wiring.overseerInfoObject) wiring.overseerInfoObject->SetOverseer(overseerId);
  overseerInfo = collection ? (*collection)[overseerId] : nullptr;
  if (!overseerInfo) {
    engine::Log::Error(std::string(kSceneName) + ": there is no overseer \"" + overseerId + "\".");
    return;
  }
  Listen();
  UpdatePopup();
  if (wiring.rarityTagUI) wiring.rarityTagUI->Setup(*overseerInfo);
  if (wiring.overseerCell) wiring.overseerCell->SetOverseer(overseerId);
  if (wiring.cardStateAnimator) wiring.cardStateAnimator->SetTrigger("PopupLevelUp");
  // Once per popup: showing it again must not bind its buttons twice.
  if (!buttonsSetUp) {
    // OverseerLevelUpButton throws std::logic_error on a second Setup, so without the flag a
    // re-enabled popup would fail here.
    for (auto* button : wiring.levelUpButtons)
      if (button) button->Setup(overseerId);
    buttonsSetUp = true;
  }
  if (wiring.popupTitle) wiring.popupTitle->SetKey(overseerInfo->Name());
}

void OverseerLevelUpPopup::UpdatePopup() {
  if (!overseerInfo) return;
  const OverseerInfo& overseer = *overseerInfo;
  if (wiring.statusUI) wiring.statusUI->Setup(overseer);
  if (wiring.starsIndicatorUI) wiring.starsIndicatorUI->Setup(overseer);
  if (wiring.overseerStarsProgressIndicatorUI) wiring.overseerStarsProgressIndicatorUI->Setup(overseer);
  // With a MaxLevel of 10, level 9 still shows a cost and level 10 shows the maximum; a level
  // above it counts as the maximum too.
  const bool atMax = overseer.Level() >= overseer.MaxLevel();
  // At the top level the maximum state shows instead of the cost and the buttons.
  if (wiring.levelUpCostUI) wiring.levelUpCostUI->gameObject()->SetActive(!atMax);
  for (auto* button : wiring.levelUpButtons)
    if (button) button->gameObject()->SetActive(!atMax);
  if (atMax) {
    if (wiring.levelUpStateAnimator) wiring.levelUpStateAnimator->SetTrigger("MaxLevel");
    if (wiring.stateLabel) wiring.stateLabel->SetKey(kMaxLevelStateKey);
    return;
  }
  const auto* row = overseer.CurrentLevelData();
  // A missing row is shown as a plain level-up, and the cost widget then keeps what it showed
  // before.
  const bool rankUp = row && row->IsRankUp;
  if (wiring.levelUpStateAnimator) wiring.levelUpStateAnimator->SetTrigger(rankUp ? "RankUp" : "LevelUp");
  if (wiring.stateLabel) wiring.stateLabel->SetKey(rankUp ? kRankUpStateKey : kLevelUpStateKey);
  if (wiring.levelUpCostUI) wiring.levelUpCostUI->Setup(overseer);
}

void OverseerLevelUpPopup::ClosePopup() {
  if (closing) return;
  // Set before the unload, so a back key press followed by the animation event unloads once. It
  // also stays set when there is no loader, so the error is logged once.
  closing = true;
  recordUpdated.Reset();
  // From here on UpdatePopup returns at its null check.
  overseerInfo.reset();
  if (!sceneLoader) {
    engine::Log::Error(std::string(kSceneName) + ": no ISceneLoader is registered; the popup cannot close.");
    return;
  }
  // The name is still empty when the popup is closed before it was ever opened.
  sceneLoader->UnloadScene(sceneName.empty() ? kSceneName : sceneName);
}

void OverseerLevelUpPopup::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == "ClosePopup") ClosePopup();
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
