#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "storage/save_health.h"

namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Popups {

// Tells the player, once per failure streak of the save health, that progress cannot be saved
// and why: opens "ErrorPopup" with kTitleKey and kDescriptionKey ({0} = the reason). A streak that
// starts while an error popup is open waits until it closes; one that has ended by then needs no
// popup. The game keeps playing; whoever owns unsaved state writes it again. Start-up adds it to
// an object kept across scene loads.
class SaveFailurePopup final : public engine::Component {
 public:
  static constexpr const char* kTitleKey = "save_failed_title";
  static constexpr const char* kDescriptionKey = "save_failed_description";
  static constexpr const char* kLoadFailedTitleKey = "save_load_failed_title";
  static constexpr const char* kLoadFailedDescriptionKey = "save_load_failed_description";

  SaveFailurePopup(std::shared_ptr<KorvixGames::Database::SaveHealth> health,
                   std::shared_ptr<SceneManagement::ISceneLoader> loader);

  // Start-up's error screen for a saved game that cannot be read (start-up goes no further, so
  // nothing is written over it): opens "ErrorPopup" with the load-failure keys and the error's
  // innermost message as {0}.
  static void ShowLoadFailure(SceneManagement::ISceneLoader& loader, std::exception_ptr error);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnFailureStarted(const std::string& reason);
  void OnRecovered();

  std::shared_ptr<KorvixGames::Database::SaveHealth> health;
  std::shared_ptr<SceneManagement::ISceneLoader> loader;
  std::optional<std::string> pendingReason;
  bool subscribed = false;
};

}  // namespace Plumvale2::Popups
