#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/i_text_input_handler.h"
#include "engine/pointer_event_data.h"
#include "engine/runtime.h"
#include "engine/vector.h"

namespace engine {

// Routes pointer and text input to the interface; one per runtime.
//
// Feed: the backend (mouse, touch) and the finger module call InjectPointer with a pointer id,
// a phase and a screen position in pixels (origin bottom-left, y up); typed text and editing
// keys come through InjectText and InjectEditKey. Everything injected is queued and handled in
// order in the next Input phase of the frame loop (or by ProcessEvents), so handlers such as a
// button's onClick run there. Something injected during the Input phase after this hook ran
// waits for the next frame.
//
// A press raycasts the screen point (graphics with raycastTarget on, topmost first as drawn:
// overlay canvases over world ones, higher sorting orders over lower, later siblings over
// earlier) and goes to the first object from the hit upwards with a pointer-down handler (else
// a click handler): that object takes the press. The release goes to it wherever it happens,
// and is a click when the release point hits the same click handler. Moving a pressed pointer
// past the drag threshold starts a drag on the first drag handler above the press point; a drag
// handler other than the press target cancels the click. A press over nothing selectable
// clears the selection. Handler exceptions are logged and the events go on.
class EventSystem : public Component {
 public:
  // The runtime's event system, made as the kept object "EventSystem" when there is none yet.
  // Null without a runtime.
  static EventSystem* Current();

  void InjectPointer(int pointerId, PointerPhase phase, Vector2 screenPos);
  void InjectText(std::string utf8);
  void InjectEditKey(EditKey key);
  // Handles everything queued so far.
  void ProcessEvents();

  // Raycast targets under a screen point, topmost first.
  std::vector<GameObject*> RaycastAll(Vector2 screenPos);
  GameObject* Raycast(Vector2 screenPos);
  // Whether the screen point is over the interface (any raycast target).
  bool IsPointerOverUI(Vector2 screenPos);

  GameObject* SelectedGameObject() const { return selected_.Get(); }
  // Deselects the old object's selectables and selects the new one's.
  void SetSelectedGameObject(GameObject* object);

  // Pixels a pressed pointer moves before a drag starts; 10 unless set.
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Queued {
    enum class Kind { Pointer, Text, Key } kind = Kind::Pointer;
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
    std::string text;
    EditKey key = EditKey::Return;
  };
  struct Pointer {
    Vector2 pressPosition;
    Vector2 lastPosition;
    Handle<GameObject> press;
    Handle<GameObject> drag;
    bool dragging = false;
    bool eligibleForClick = true;
  };

  void HandlePointer(const Queued& e);
  void Press(int pointerId, Vector2 position);
  void Move(int pointerId, Vector2 position);
  void Release(int pointerId, Vector2 position, bool mayClick);

  std::vector<Queued> queue_;
  std::map<int, Pointer> pointers_;
  Handle<GameObject> selected_;
  float dragThreshold_ = 10;
  std::vector<Runtime::HookId> hooks_;
};

}  // namespace engine
