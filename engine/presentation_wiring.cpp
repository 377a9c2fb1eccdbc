/*
 * Joins input, fingers, event system, colliders and cameras by handing each a small callback. The
 * callbacks look up the current event system or screen size each time they run, so either may
 * change after installation.
 */
#include "engine/presentation_wiring.h"

#include "engine/camera.h"
#include "engine/collider_pointer_down.h"
#include "engine/event_system.h"
#include "engine/fingers.h"
#include "engine/input.h"
#include "engine/screen.h"

namespace engine {
namespace {

PointerPhase ToPhase(PointerEvent::Kind kind) {
  switch (kind) {
    case PointerEvent::Kind::Down: return PointerPhase::Down;
    case PointerEvent::Kind::Up: return PointerPhase::Up;
    case PointerEvent::Kind::Move: break;
  }
  return PointerPhase::Move;
}

}  // namespace

void InstallPresentationWiring() {
  // The input hook must run before the event system's own, or clicks would lag a frame.
  Input::Install();
  Input::SetPointerSink([](const PointerEvent& e) {
    // Without an event system the interface step is skipped, yet a press still goes to the
    // colliders.
    if (auto* events = EventSystem::Current()) events->InjectPointer(e.id, ToPhase(e.kind), e.position);
    if (e.kind == PointerEvent::Kind::Down) ColliderPointerDown::Press(e.position);
  });
  Fingers::SetOverUIPredicate([](Vector2 point) {
    auto* events = EventSystem::Current();
    // With no event system, no point counts as over the interface.
    return events && events->IsPointerOverUI(point);
  });
  Camera::SetScreenSizeSource(
      [] { return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())); });
}

}  // namespace engine
