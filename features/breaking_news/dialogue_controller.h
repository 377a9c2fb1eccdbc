#pragma once

#include <memory>
#include <stop_token>

#include "engine/component.h"
#include "engine/subscription.h"
#include "engine/task.h"

namespace engine {
class Animator;
class Text;
class Typewriter;
}  // namespace engine
namespace KXUnity::Events {
class IEventManager;
}
namespace Plumvale2::Localization {
class ILocalization;
}

namespace BreakingNews {

class ShowDialogueTextEvent;

// One actor's speech balloon: its object's tag is the actor tag. It opens the balloon for the
// actor's lines, types them out and reports each line's end; another actor's line closes it.
// The waits are routines of this component, so a cut-scene that ends mid-line leaves nothing
// behind for the next one.
class DialogueController : public engine::Component {
 public:
  static constexpr const char* IDLE_STATE_NAME = "speech_idle";

  DialogueController(engine::Typewriter* dialogueTextPlayer, engine::Animator* ballonAnimator, engine::Text* balloonText);

  int delay = 2;          // seconds between the balloon's opening and the text
  int dialogueDelay = 1;  // seconds a shown line stays before its end is reported

  // The typewriter's report that the whole text shows.
  void TextEnded();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnShowDialogueText(const ShowDialogueTextEvent* e);
  void ShowText();
  void EndLine();
  static engine::Task<void> After(double seconds, engine::Handle<DialogueController> self,
                                  void (DialogueController::*then)(), std::stop_token token);

  engine::Typewriter* dialogueTextPlayer;
  engine::Animator* BallonAnimator;
  engine::Text* BalloonText;
  std::shared_ptr<KXUnity::Events::IEventManager> eventManager;
  std::shared_ptr<Plumvale2::Localization::ILocalization> localization;
  engine::Subscription textEnded;
  std::string pendingKey;
  bool listening = false;
};

}  // namespace BreakingNews
