/*
 * Turns the save health's events into an error popup. The two handlers only set or clear a pending
 * reason; Update polls it and opens the popup once no error popup is loaded, so a reason can wait
 * for any number of frames. The load-failure screen is static and uses none of this state.
 */
#include "startup/save_failure_popup.h"

#include <stdexcept>
#include <utility>

#include "startup/application_popups.h"
#include "startup/error_popup_args.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Popups {

SaveFailurePopup::SaveFailurePopup(std::shared_ptr<KorvixGames::Database::SaveHealth> health,
                                   std::shared_ptr<SceneManagement::ISceneLoader> loader)
    : health(std::move(health)), loader(std::move(loader)) {
  // The parameters of the same names are moved from by now, so the check has to go through the
  // members.
  if (!this->health) throw std::invalid_argument("SaveFailurePopup: save health can not be null");
  if (!this->loader) throw std::invalid_argument("SaveFailurePopup: scene loader can not be null");
}

void SaveFailurePopup::ShowLoadFailure(SceneManagement::ISceneLoader& loader, std::exception_ptr error) {
  loader.LoadScene(ApplicationPopups::kErrorPopup, engine::LoadMode::Additive,
                   std::make_shared<ErrorPopupArgs>(kLoadFailedTitleKey, kLoadFailedDescriptionKey,
                                                    std::vector<std::string>{
                                                        KorvixGames::Database::SaveHealth::ReasonOf(error)}));
}

void SaveFailurePopup::Awake() {
  health->OnFailureStarted().Add(this, &SaveFailurePopup::OnFailureStarted);
  health->OnRecovered().Add(this, &SaveFailurePopup::OnRecovered);
  subscribed = true;
}

void SaveFailurePopup::OnDestroy() {
  // Without Awake there are no handlers to remove.
  if (!subscribed) return;
  health->OnFailureStarted().Remove(this, &SaveFailurePopup::OnFailureStarted);
  health->OnRecovered().Remove(this, &SaveFailurePopup::OnRecovered);
}

void SaveFailurePopup::OnFailureStarted(const std::string& reason) { pendingReason = reason; }

// Drops a reason still waiting to be shown; a popup already open is left alone.
void SaveFailurePopup::OnRecovered() { pendingReason.reset(); }

void SaveFailurePopup::Update() {
  // One error popup at a time: a second one of the same scene name could not be told apart.
  if (!pendingReason || loader->IsSceneLoaded(ApplicationPopups::kErrorPopup)) return;
  loader->LoadScene(ApplicationPopups::kErrorPopup, engine::LoadMode::Additive,
                    std::make_shared<ErrorPopupArgs>(kTitleKey, kDescriptionKey,
                                                     std::vector<std::string>{std::move(*pendingReason)}));
  // Moving the string out leaves the optional engaged; without the reset, a later Update would
  // open another popup for the same failure.
  pendingReason.reset();
}

}  // namespace Plumvale2::Popups
