/*
 * Finds interface objects by name and works them through the event system's own raycast and
 * pointer path, not by calling their handlers. A click looks the button up under the root
 * canvases, checks that its centre is on the screen and that a raycast there leads back to the
 * same object, and only then taps. A tap injects the press and the release, then has them
 * delivered once. Reading text uses the same search but can also start from an object found
 * outside the canvases.
 */
#include "engine/ui_test_driver.h"

#include <functional>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/i_pointer_click_handler.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/test_harness.h"
#include "engine/text.h"

namespace engine {
namespace {

// Depth first, an object before its children. An inactive object hides its whole subtree, while a
// namesake whose components are refused does not end the search, so a later object of the same
// name can still be found.
template <typename T>
T* FindIn(GameObject* go, std::string_view name, const std::function<bool(T&)>& accept) {
  if (!go->ActiveSelf()) return nullptr;
  if (go->Name() == name)
    for (T* c : go->GetComponents<T>())
      if (c->IsActiveAndEnabled() && accept(*c)) return c;
  for (GameObject* child : go->Children())
    if (T* found = FindIn<T>(child, name, accept)) return found;
  return nullptr;
}

template <typename T>
T* FindOnCanvases(std::string_view name, const std::function<bool(T&)>& accept) {
  for (Canvas* canvas : Canvas::RootCanvases())
    if (T* found = FindIn<T>(canvas->gameObject(), name, accept)) return found;
  return nullptr;
}

// Climbs from the hit object to the nearest one with an enabled click handler, so a hit on a label
// inside a button counts as the button. Null when nothing was hit or no ancestor handles clicks.
GameObject* ClickTarget(GameObject* hit) {
  for (GameObject* go = hit; go != nullptr; go = go->Parent())
    for (IPointerClickHandler* h : go->GetComponents<IPointerClickHandler>())
      if (auto* c = dynamic_cast<Component*>(h); c != nullptr && c->IsActiveAndEnabled()) return go;
  return nullptr;
}

}  // namespace

bool UiTestDriver::ClickButton(std::string_view name) {
  const std::string what = "UiTestDriver::ClickButton('" + std::string(name) + "'): ";
  Canvas::ForceUpdateCanvases();
  Button* button = FindOnCanvases<Button>(name, [](Button& b) { return b.Interactable(); });
  if (button == nullptr) {
    Log::Error(what + "no active interactable button of that name");
    return false;
  }
  const Vector2 centre = RectTransform::Of(button->gameObject())->ScreenCenter();
  if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(Screen::Width()) ||
      centre.y > static_cast<float>(Screen::Height())) {
    Log::Error(what + "its centre (" + std::to_string(centre.x) + ", " + std::to_string(centre.y) +
               ") is off the screen");
    return false;
  }
  EventSystem* events = EventSystem::Current();
  if (events == nullptr) {
    Log::Error(what + "no runtime");
    return false;
  }
  GameObject* hit = events->Raycast(centre);
  // A null hit gives a null target, which never equals the button, so the empty case needs no
  // check of its own. The error names the object hit, not the one whose handler was found.
  if (ClickTarget(hit) != button->gameObject()) {
    Log::Error(what + "the click would go to '" + (hit != nullptr ? hit->Name() : std::string("nothing")) + "'");
    return false;
  }
  TapScreen(centre);
  return true;
}

std::optional<std::string> UiTestDriver::ReadText(std::string_view name) const {
  const auto any = [](Text&) { return true; };
  Text* text = FindOnCanvases<Text>(name, any);
  // The same active and enabled filter applies to the object found this way and to its children.
  if (text == nullptr)
    if (GameObject* go = GameObject::Find(name)) text = FindIn<Text>(go, name, any);
  if (text == nullptr) return std::nullopt;
  return text->PlainText();
}

void UiTestDriver::TapScreen(Vector2 screenPos) {
  EventSystem* events = EventSystem::Current();
  if (events == nullptr) return;
  events->InjectPointer(kPointerId, PointerPhase::Down, screenPos);
  events->InjectPointer(kPointerId, PointerPhase::Up, screenPos);
  Deliver();
}

void UiTestDriver::Deliver() {
  if (harness_ != nullptr)
    harness_->Step();
  else if (EventSystem* events = EventSystem::Current())
    events->ProcessEvents();
}

}  // namespace engine
