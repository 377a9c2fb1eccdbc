/*
 * Turns a request for a line into typed text and a later report that the line is over.
 * OnShowDialogueText stores the key and delay of a line addressed to this object's tag, then calls
 * ShowText at once or after the balloon has had time to open. The typewriter's completion leads to
 * TextEnded, a second wait and EndLine, which dispatches DialogueEndedEvent. Both waits run
 * through After, and pendingKey and dialogueDelay carry the line's data between the steps.
 */
#include "features/breaking_news/dialogue_controller.h"

#include <string>

#include "engine/animator.h"
#include "engine/awaitables.h"
#include "engine/fingers.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/text.h"
#include "engine/typewriter.h"
#include "foundation/events/dialogue_ended_event.h"
#include "foundation/events/show_dialogue_text_event.h"
#include "foundation/game_services.h"
#include "foundation/i_event_manager.h"
#include "localization/i_localization.h"

namespace BreakingNews {

using ServiceLocator::GameServices;

DialogueController::DialogueController(engine::Typewriter* dialogueTextPlayer, engine::Animator* ballonAnimator,
                                       engine::Text* balloonText)
    : dialogueTextPlayer(dialogueTextPlayer), BallonAnimator(ballonAnimator), BalloonText(balloonText) {}

void DialogueController::Start() {
  localization = GameServices::GetService<Plumvale2::Localization::ILocalization>();
  if (dialogueTextPlayer) textEnded = dialogueTextPlayer->OnComplete().Add(this, &DialogueController::TextEnded);
}

void DialogueController::OnEnable() {
  eventManager = GameServices::GetService<KXUnity::Events::IEventManager>();
  if (!eventManager) return;
  eventManager->AddEventListener(this, &DialogueController::OnShowDialogueText);
  listening = true;
}

void DialogueController::OnDisable() {
  // The flag limits removal to a listener that OnEnable really added; OnEnable returns early when
  // there is no event manager.
  if (listening && eventManager) eventManager->RemoveEventListener(this, &DialogueController::OnShowDialogueText);
  listening = false;
}

void DialogueController::Update() {
  // A finger on the screen shows the whole line at once.
  if (dialogueTextPlayer && dialogueTextPlayer->IsRevealing() && !engine::Fingers::GetFingers().empty())
    dialogueTextPlayer->Skip();
}

void DialogueController::OnShowDialogueText(const ShowDialogueTextEvent* e) {
  if (e == nullptr) return;
  // Every enabled controller hears every line, so the tag comparison decides whether this one
  // speaks or closes.
  if (e->DialogueActor == gameObject()->Tag()) {
    dialogueDelay = e->DialogueDelay;
    pendingKey = e->DialogueText;
    if (!e->PopBalloonFirst) {
      ShowText();
      return;
    }
    if (BallonAnimator) BallonAnimator->SetTrigger("In");
    // The lambda is not a coroutine itself: it hands its captures by value to After, whose frame
    // keeps them through the wait. ShowText reads pendingKey when the wait ends, not when it
    // starts.
    Routines().Start([self = engine::Handle<DialogueController>(this), seconds = delay](std::stop_token token) {
      return After(seconds, self, &DialogueController::ShowText, std::move(token));
    });
    return;
  }
  // Only a balloon resting open is told to close; a hidden or still opening one gets no trigger.
  if (BallonAnimator && BallonAnimator->IsInState(IDLE_STATE_NAME)) BallonAnimator->SetTrigger("Out");
}

void DialogueController::ShowText() {
  // Without a localization service the raw key is shown.
  const std::string text = localization ? localization->Get(pendingKey) : pendingKey;
  if (dialogueTextPlayer) dialogueTextPlayer->ShowText(text);
  else if (BalloonText) BalloonText->SetText(text);
}

void DialogueController::TextEnded() {
  Routines().Start([self = engine::Handle<DialogueController>(this), seconds = dialogueDelay](std::stop_token token) {
    return After(seconds, self, &DialogueController::EndLine, std::move(token));
  });
}

void DialogueController::EndLine() {
  // Cleared before the event goes out, because a listener may answer with the next line at once
  // and clearing afterwards could wipe it.
  if (BalloonText) BalloonText->SetText("");
  if (eventManager) eventManager->DispatchEvent<DialogueEndedEvent>();
}

// Static, so the coroutine keeps a handle instead of a bare this; the component may be gone when
// the wait ends, and then nothing is called.
engine::Task<void> DialogueController::After(double seconds, engine::Handle<DialogueController> self,
                                             void (DialogueController::*then)(), std::stop_token token) {
  co_await engine::Delay(seconds, engine::TimeKind::Scaled, token);
  if (auto* controller = self.Get()) (controller->*then)();
}

}  // namespace BreakingNews
