/*
 * Keeps reactions in one list of name and function pairs, in binding order; OnMarker scans it and
 * runs those whose name equals the marker's. Empty functions are dropped at Bind, so none is ever
 * called.
 */
#include "engine/signal_receiver.h"

#include <algorithm>

namespace engine {

void SignalReceiver::Bind(std::string signal, Reaction reaction) {
  if (reaction) reactions_.emplace_back(std::move(signal), std::move(reaction));
}

void SignalReceiver::Bind(std::string signal, std::function<void()> reaction) {
  if (!reaction) return;
  // The explicit Reaction selects the other overload.
  Bind(std::move(signal), Reaction([reaction = std::move(reaction)](const TimelineMarker&) { reaction(); }));
}

void SignalReceiver::Unbind(const std::string& signal) {
  // Removes all reactions to the signal, not just one.
  std::erase_if(reactions_, [&](const auto& r) { return r.first == signal; });
}

bool SignalReceiver::IsBound(const std::string& signal) const {
  return std::any_of(reactions_.begin(), reactions_.end(), [&](const auto& r) { return r.first == signal; });
}

void SignalReceiver::OnMarker(const TimelineMarker& marker) {
  // A snapshot: a reaction may bind or unbind.
  const auto reactions = reactions_;
  for (const auto& entry : reactions) {
    const Reaction& reaction = entry.second;
    if (entry.first == marker.name) detail::RunGuarded([&] { reaction(marker); });
  }
}

}  // namespace engine
