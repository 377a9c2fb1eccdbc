#pragma once

#include <memory>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2 {

// The root object of "GameScene". When it starts it marks the game as initialised and opens the
// visit: the intro cut-scene on the first launch; later the game ambience and, when there is
// something to report, a welcome-back popup. Named GameRoot because the original's name is the
// namespace's own (Plumvale2).
class GameRoot : public engine::Component {
 public:
  static constexpr const char* FirstSessionPrefsKey = "isFirstSession";
  static constexpr const char* CutsceneStart = "cutscene_start";
  static constexpr const char* cutsceneAnimatorTrigger = "Intro";
  static constexpr const char* kWelcomeBackPopup = "WelcomeBackPopup";
  static constexpr const char* kWelcomeBackPopupManagers = "WelcomeBackPopup_Managers";
  // Game time before the overseers' welcome-back popup opens.
  static constexpr double kManagersPopupDelaySeconds = 1;

  // True once a game root has started in this runtime; a new runtime (a relaunch) starts false.
  static bool IsInitialized();

  // The intro cut-scene's animator (what the editor set).
  void SetCutsceneAnimator(engine::Animator* animator) { cutsceneAnimator = animator; }

 protected:
  void Start() override;

 private:
  static void MarkInitialized();
  void BeginFirstSession();
  void BeginLaterSession();
  static void StartAmbience();
  static void OpenPopup(const char* sceneName);

  engine::Handle<engine::Animator> cutsceneAnimator;
  int isFirstSession = 1;
};

}  // namespace Plumvale2
