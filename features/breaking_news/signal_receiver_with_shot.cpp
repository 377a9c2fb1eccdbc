/*
 * Turns a shot marker's index into a shot of the controller's current configuration and has it
 * shown; other markers pass by.
 */
#include "features/breaking_news/signal_receiver_with_shot.h"

#include "features/breaking_news/breaking_news_signals.h"
#include "features/breaking_news/timeline_controller.h"

namespace BreakingNews {

void SignalReceiverWithShot::OnMarker(const engine::TimelineMarker& marker) {
  if (marker.name != BreakingNewsSignals::ShowDialogueShot) return;
  auto* target = controller.Get();
  if (target == nullptr || target->Config() == nullptr) return;
  // The loader has checked the index against the shots.
  const auto index = marker.payload.value("Shot", -1);
  const auto& shots = target->Config()->Shots;
  // A payload without "Shot" reads as -1 and stops here; with two shots only 0 and 1 pass.
  if (index < 0 || static_cast<std::size_t>(index) >= shots.size()) return;
  target->ShowDialogueShot(shots[static_cast<std::size_t>(index)]);
}

}  // namespace BreakingNews
