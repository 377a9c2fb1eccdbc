/*
 * Reacts to one kind of timeline marker by starting a wait on the tutorial controller, and ignores
 * markers of other names.
 */
#include "features/breaking_news/signal_receiver_with_action.h"

#include <string>

#include "features/breaking_news/breaking_news_signals.h"
#include "features/breaking_news/tutorial_controller.h"

namespace BreakingNews {

void SignalReceiverWIthAction::OnMarker(const engine::TimelineMarker& marker) {
  if (marker.name != BreakingNewsSignals::WaitForEvent) return;
  auto* target = controller.Get();
  if (target == nullptr) return;
  // The loader accepts only the known events; SwipeEvent is 0.
  const std::string event = marker.payload.value("TutorialEvent", std::string());
  // A payload without the event name yields an empty string and so takes the -1 branch.
  target->WaitForEvent(event == "SwipeEvent" ? TutorialEvent::SwipeEvent : static_cast<TutorialEvent>(-1));
}

}  // namespace BreakingNews
