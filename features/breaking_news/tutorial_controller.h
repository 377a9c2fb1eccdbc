#pragma once

#include <memory>

#include "engine/component.h"
#include "features/breaking_news/tutorial_event.h"

namespace engine {
class TimelinePlayer;
}
namespace KXUnity::Events {
class IEventManager;
}
namespace Plumvale2::Events {
class SwipeEvent;
}

namespace BreakingNews {

// The tutorial's timeline: it pauses where it waits for the player and goes on at the next
// matching event, one event per wait.
class TutorialController : public engine::Component {
 public:
  // Pauses until the event; any value but SwipeEvent throws std::invalid_argument
  // ("tutorialEvent").
  void WaitForEvent(TutorialEvent tutorialEvent);
  // Stops the timeline and hides the tutorial.
  void EndTimelineTutorial();

  bool IsWaiting() const { return waiting; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSwipe(const Plumvale2::Events::SwipeEvent* e);
  void StopListening();

  engine::TimelinePlayer* director = nullptr;
  std::shared_ptr<KXUnity::Events::IEventManager> eventManager;
  bool waiting = false;
};

}  // namespace BreakingNews
