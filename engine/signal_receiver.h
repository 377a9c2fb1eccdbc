#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/timeline_marker_receiver.h"

namespace engine {

// Binds timeline signals (markers by name) to reactions: what the editor wired in the engine the
// game was made for. A signal may have several reactions, run in the order bound; a signal with
// none is ignored.
class SignalReceiver : public Component, public ITimelineMarkerReceiver {
 public:
  using Reaction = std::function<void(const TimelineMarker&)>;

  void Bind(std::string signal, Reaction reaction);
  void Bind(std::string signal, std::function<void()> reaction);
  // A member of a component (or any object): the reaction does nothing once a component is gone.
  template <typename T>
  void Bind(std::string signal, T* object, void (T::*method)()) {
    Bind(std::move(signal), Guard(object, [method](T* o, const TimelineMarker&) { (o->*method)(); }));
  }
  template <typename T>
  void Bind(std::string signal, T* object, void (T::*method)(const TimelineMarker&)) {
    Bind(std::move(signal), Guard(object, [method](T* o, const TimelineMarker& m) { (o->*method)(m); }));
  }
  void Unbind(const std::string& signal);
  bool IsBound(const std::string& signal) const;

  void OnMarker(const TimelineMarker& marker) override;

 private:
  template <typename T, typename F>
  static Reaction Guard(T* object, F call) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return [handle = Handle<T>(object), call](const TimelineMarker& m) {
        if (T* o = handle.Get()) call(o, m);
      };
    } else {
      return [object, call](const TimelineMarker& m) { call(object, m); };
    }
  }

  std::vector<std::pair<std::string, Reaction>> reactions_;
};

}  // namespace engine
