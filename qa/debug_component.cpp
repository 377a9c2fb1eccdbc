#include "qa/debug_component.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace {

// Handles read empty once their object is gone (a runtime's teardown included), so the list
// never points at a freed marker; it is pruned as it is read.
std::vector<engine::Handle<DebugComponent>>& Markers() {
  static std::vector<engine::Handle<DebugComponent>> markers;
  return markers;
}

}  // namespace

std::vector<engine::Handle<DebugComponent>> DebugComponent::AwakeMarkers() {
  auto& markers = Markers();
  markers.erase(std::remove_if(markers.begin(), markers.end(), [](const auto& marker) { return !marker; }),
                markers.end());
  return markers;
}

void DebugComponent::Awake() {
  if (!engine::Application::IsDevelopmentBuild()) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Markers().emplace_back(this);
}
