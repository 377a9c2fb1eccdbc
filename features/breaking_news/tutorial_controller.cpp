/*
 * Holds a timeline at a wait until the next swipe. WaitForEvent pauses the director, subscribes
 * OnSwipe and sets waiting; OnSwipe, EndTimelineTutorial and OnDestroy all go through
 * StopListening, which drops the subscription and clears the flag.
 */
#include "features/breaking_news/tutorial_controller.h"

#include <stdexcept>

#include "engine/game_object.h"
#include "engine/timeline_player.h"
#include "foundation/events/swipe_event.h"
#include "foundation/game_services.h"
#include "foundation/i_event_manager.h"

namespace BreakingNews {

void TutorialController::Awake() {
  director = GetComponent<engine::TimelinePlayer>();
  eventManager = ServiceLocator::GameServices::GetService<KXUnity::Events::IEventManager>();
}

void TutorialController::WaitForEvent(TutorialEvent tutorialEvent) {
  if (tutorialEvent != TutorialEvent::SwipeEvent) throw std::invalid_argument("tutorialEvent");
  if (director) director->Pause();
  // Awake may have found no event manager, so the lookup is tried again here.
  if (!eventManager) eventManager = ServiceLocator::GameServices::GetService<KXUnity::Events::IEventManager>();
  // A repeated wait before the swipe adds no second listener.
  if (eventManager && !waiting) eventManager->AddEventListener(this, &TutorialController::OnSwipe);
  waiting = true;
}

void TutorialController::OnSwipe(const Plumvale2::Events::SwipeEvent*) {
  // Clearing waiting before the timeline resumes lets the next wait subscribe anew.
  StopListening();
  if (director) director->Resume();
}

void TutorialController::EndTimelineTutorial() {
  StopListening();
  if (director) director->Stop();
  gameObject()->SetActive(false);
}

void TutorialController::StopListening() {
  if (waiting && eventManager) eventManager->RemoveEventListener(this, &TutorialController::OnSwipe);
  waiting = false;
}

void TutorialController::OnDestroy() { StopListening(); }

}  // namespace BreakingNews
