/*
 * Turns queued pointer, text and key input into calls on the components under the pointer or on
 * the selected object. The Input phase hook runs ProcessEvents, which takes the queue in order and
 * sends pointer events to Press, Move or Release. These share one Pointer entry per id, made by
 * Press and erased by Release, that remembers who took the press and who may be dragged. Targets
 * are found by raycasting and then walking up the parents to a live handler.
 */
#include "engine/event_system.h"

#include <algorithm>
#include <utility>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/graphic.h"
#include "engine/i_drag_handler.h"
#include "engine/i_pointer_click_handler.h"
#include "engine/i_pointer_down_handler.h"
#include "engine/i_pointer_up_handler.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/selectable.h"

namespace engine {
namespace {

// A handle rather than a pointer, so a destroyed event system reads as null and Current can make a
// new one.
Handle<EventSystem> gCurrent;

// The enabled components of an object that implement I.
template <typename I>
std::vector<I*> LiveHandlers(GameObject* go) {
  // Collected before any handler is called, so calls that add or disable components do not disturb
  // the loop over the result. The cast to Component is needed because a handler interface says
  // nothing about being enabled.
  std::vector<I*> live;
  for (I* h : go->GetComponents<I>()) {
    auto* c = dynamic_cast<Component*>(h);
    if (c != nullptr && c->IsActiveAndEnabled()) live.push_back(h);
  }
  return live;
}

// The first object from `from` upwards with a live handler of I.
template <typename I>
GameObject* HandlerObject(GameObject* from) {
  for (GameObject* go = from; go != nullptr; go = go->Parent())
    if (!LiveHandlers<I>(go).empty()) return go;
  return nullptr;
}

// A null object is accepted, so callers can pass the result of a handle or a search directly. Each
// handler is guarded on its own, so one that throws does not keep the next from its call.
template <typename I, typename Call>
void Execute(GameObject* go, Call call) {
  if (go == nullptr) return;
  for (I* h : LiveHandlers<I>(go)) detail::RunGuarded([&] { call(*h); });
}

}  // namespace

EventSystem* EventSystem::Current() {
  if (EventSystem* current = gCurrent.Get()) return current;
  if (Runtime::Current() == nullptr) return nullptr;
  GameObject* go = GameObject::Create("EventSystem");
  if (go == nullptr) return nullptr;
  // Current at once, even while a scene under construction defers its Awake.
  auto* events = go->AddComponent<EventSystem>();
  gCurrent = events;
  Object::DontDestroyOnLoad(go);
  return events;
}

void EventSystem::Awake() {
  // gCurrent may already be this object, because Current sets it without waiting for Awake; only a
  // different one makes this instance idle. An idle instance registers no hooks, so the frame loop
  // never empties its queue.
  if (EventSystem* current = gCurrent.Get(); current != nullptr && current != this) {
    Log::Warning("EventSystem: '" + current->gameObject()->Name() + "' is in use; '" + gameObject()->Name() +
                 "' stays idle");
    return;
  }
  gCurrent = this;
  Runtime* runtime = Runtime::Current();
  // The hook captures this, so its id is kept for OnDestroy to remove. While the component is
  // disabled the events stay queued.
  hooks_.push_back(runtime->AddPhaseHook(Runtime::Phase::Input, [this] {
    if (IsActiveAndEnabled()) ProcessEvents();
  }));
  // Layout and rectangles settle before anything is drawn or read after the frame.
  hooks_.push_back(runtime->AddPhaseHook(Runtime::Phase::Render, [] { Canvas::ForceUpdateCanvases(); }));
}

void EventSystem::OnDestroy() {
  if (Runtime* runtime = Runtime::Current())
    for (Runtime::HookId id : hooks_) runtime->RemovePhaseHook(id);
  hooks_.clear();
  // An idle duplicate being destroyed must leave the one in use in place.
  if (gCurrent.Get() == this) gCurrent.Reset();
}

void EventSystem::InjectPointer(int pointerId, PointerPhase phase, Vector2 screenPos) {
  Queued e;
  e.kind = Queued::Kind::Pointer;
  e.pointerId = pointerId;
  e.phase = phase;
  e.position = screenPos;
  queue_.push_back(std::move(e));
}

void EventSystem::InjectText(std::string utf8) {
  Queued e;
  e.kind = Queued::Kind::Text;
  e.text = std::move(utf8);
  queue_.push_back(std::move(e));
}

void EventSystem::InjectEditKey(EditKey key) {
  Queued e;
  e.kind = Queued::Kind::Key;
  e.key = key;
  queue_.push_back(std::move(e));
}

void EventSystem::ProcessEvents() {
  // Events injected by handlers wait for the next call.
  const auto batch = std::exchange(queue_, {});
  for (const Queued& e : batch) {
    switch (e.kind) {
      case Queued::Kind::Pointer:
        HandlePointer(e);
        break;
      case Queued::Kind::Text:
        // The selection is read anew for each event, so text that follows a press in the same
        // batch goes to whatever that press left selected. With nothing selected the text is
        // dropped.
        Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnTextInput(e.text); });
        break;
      case Queued::Kind::Key:
        Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnEditKey(e.key); });
        break;
    }
  }
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPos) {
  Canvas::ForceUpdateCanvases();
  std::vector<GameObject*> hits;
  // Graphics are visited in drawing order, bottom first, hence the reversal at the end.
  Canvas::ForEachGraphic([&](Graphic& graphic, const ScreenFrame& frame) {
    if (!graphic.RaycastTarget()) return;
    const auto* rt = graphic.GetComponent<RectTransform>();
    Vector2 local;
    // The point is tested in the graphic's own coordinates, which handles rotation and scale. A
    // frame that cannot be inverted is never hit.
    if (rt == nullptr || !frame.Invert(screenPos, &local) || !rt->LocalRect().Contains(local)) return;
    // Several graphics on one object come one after the other and count as a single hit.
    if (hits.empty() || hits.back() != graphic.gameObject()) hits.push_back(graphic.gameObject());
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* EventSystem::Raycast(Vector2 screenPos) {
  const auto hits = RaycastAll(screenPos);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUI(Vector2 screenPos) { return Raycast(screenPos) != nullptr; }

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.Get();
  if (old == object) return;
  // Set before any handler runs, so OnDeselect already sees the new selection and a nested call
  // starts from it.
  selected_ = object;
  if (old != nullptr)
    for (Selectable* s : LiveHandlers<Selectable>(old)) detail::RunGuarded([s] { s->OnDeselect(); });
  // A deselect handler may have selected something else meanwhile.
  if (object != nullptr && selected_.Get() == object)
    for (Selectable* s : LiveHandlers<Selectable>(object)) detail::RunGuarded([s] { s->OnSelect(); });
}

void EventSystem::HandlePointer(const Queued& e) {
  switch (e.phase) {
    case PointerPhase::Down:
      Press(e.pointerId, e.position);
      break;
    case PointerPhase::Move:
      Move(e.pointerId, e.position);
      break;
    case PointerPhase::Up:
      Release(e.pointerId, e.position, true);
      break;
  }
}

void EventSystem::Press(int pointerId, Vector2 position) {
  // A second press without a release: the first ends without a click.
  if (pointers_.count(pointerId) != 0) Release(pointerId, pointers_[pointerId].lastPosition, false);

  GameObject* hit = Raycast(position);
  // Also clears when another selectable is hit. It runs before the pointer-down handlers, so a
  // selection made by them survives; Press itself selects nothing.
  if (HandlerObject<Selectable>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);

  PointerEventData data{pointerId, position, position, {}, hit, nullptr};
  GameObject* press = HandlerObject<IPointerDownHandler>(hit);
  if (press != nullptr) {
    data.pressTarget = press;
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  } else {
    // Without a pointer-down handler the nearest click handler takes the press, so that Release
    // can still recognise a click on it.
    press = HandlerObject<IPointerClickHandler>(hit);
  }
  Pointer& pointer = pointers_[pointerId];
  pointer = Pointer{};
  pointer.pressPosition = pointer.lastPosition = position;
  pointer.press = press;
  // The drag target is fixed at the press, so a drag stays with it even when the pointer leaves
  // it.
  pointer.drag = HandlerObject<IDragHandler>(hit);
}

void EventSystem::Move(int pointerId, Vector2 position) {
  auto it = pointers_.find(pointerId);
  // Movement of a pointer that is not pressed is ignored.
  if (it == pointers_.end()) return;
  Pointer& pointer = it->second;
  const Vector2 delta = position - pointer.lastPosition;
  // Updated before the early returns, so a delta covers one step only. Pressed at x = 0 and moved
  // to 6 and then 12 with a threshold of 10, the first OnDrag reports a delta of 6, not 12.
  pointer.lastPosition = position;
  GameObject* drag = pointer.drag.Get();
  if (drag == nullptr) return;
  PointerEventData data{pointerId, position, pointer.pressPosition, delta, nullptr, pointer.press.Get()};
  if (!pointer.dragging) {
    // Measured from the press point, and only until the drag starts; after that even the smallest
    // move is passed on.
    if (Vector2::Distance(position, pointer.pressPosition) < dragThreshold_) return;
    pointer.dragging = true;
    // When one object takes both press and drag, it keeps the press and can still be clicked on
    // release. Otherwise it gets its pointer-up now, and the reset handle keeps Release from
    // sending a second one.
    if (GameObject* press = pointer.press.Get(); press != drag) {
      // Dragging something else (a list under a button) cancels the press.
      pointer.press.Reset();
      pointer.eligibleForClick = false;
      data.pressTarget = nullptr;
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
  }
  data.hit = Raycast(position);
  Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(int pointerId, Vector2 position, bool mayClick) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // Copied and erased before any handler runs, so a handler that leads to a new press with this id
  // starts from a fresh entry.
  const Pointer pointer = it->second;
  pointers_.erase(it);
  GameObject* press = pointer.press.Get();
  GameObject* hit = Raycast(position);
  PointerEventData data{pointerId, position, pointer.pressPosition, position - pointer.lastPosition, hit, press};
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // The release point is resolved by the same upward walk, so pressing a button's label and
  // releasing on its background is still a click. A press ended by a second one passes mayClick as
  // false and gets only the pointer-up.
  if (mayClick && press != nullptr && pointer.eligibleForClick && HandlerObject<IPointerClickHandler>(hit) == press)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

}  // namespace engine
