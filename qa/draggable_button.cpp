/*
 * Lets one button be both tapped and dragged. A press records where the pointer and the button
 * were, each frame moves the button by the pointer's travel, and the release pulls it back on
 * screen and decides whether it was a click. Positions are in canvas units, so pointer pixels are
 * divided by the canvas scale first.
 */
#include "qa/draggable_button.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/pointer_event_data.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"

namespace QAToolsPanel {

namespace {
float Distance(engine::Vector2 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void DraggableButton::Down(engine::Vector2 pointer, engine::Vector2 position) {
  clicked = true;
  clickPosition = {pointer.x, pointer.y, 0};
  buttonClickPosition = {position.x, position.y, 0};
}

void DraggableButton::Frame(engine::Vector2 pointer, engine::Vector2& position) {
  if (!clicked) return;
  // Once set, `dragging` stays set until release, so the button keeps following even if the
  // pointer comes back near its start. Before that, a slightly shaky tap leaves the button in
  // place.
  if (Distance(pointer, clickPosition) > kClickDistance) dragging = true;
  if (dragging)
    position = {buttonClickPosition.x + pointer.x - clickPosition.x, buttonClickPosition.y + pointer.y - clickPosition.y};
}

bool DraggableButton::Up(engine::Vector2 pointer, engine::Vector2& position, engine::Vector2 size,
                         engine::Vector2 screen) {
  clicked = dragging = false;
  // Keeps half the button's size free on each side: a button 100 wide on a screen 400 wide stays
  // between 50 and 350. The inner max keeps the upper bound from falling below the lower one on a
  // screen narrower than the button, which std::clamp requires.
  position.x = std::clamp(position.x, size.x / 2, std::max(size.x / 2, screen.x - size.x / 2));
  position.y = std::clamp(position.y, size.y / 2, std::max(size.y / 2, screen.y - size.y / 2));
  const bool click = Distance(pointer, clickPosition) < kClickDistance;
  if (click) OnClick.Invoke();
  return click;
}

float DraggableButton::Scale() const {
  const auto* canvas = GetComponentInParent<engine::Canvas>();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // Callers divide by this, so a scale of zero or less is replaced by 1.
  return scale > 0 ? scale : 1.0f;
}

void DraggableButton::OnPointerDown(const engine::PointerEventData& event) {
  pointerId = event.pointerId;
  Down(event.position / Scale(), engine::RectTransform::Of(gameObject())->AnchoredPosition());
}

void DraggableButton::Update() {
  if (!clicked) return;
  for (const auto& pointer : engine::Input::Pointers()) {
    // Only the pointer that pressed the button moves it; other fingers are ignored.
    if (pointer.id != pointerId) continue;
    auto* rect = engine::RectTransform::Of(gameObject());
    engine::Vector2 position = rect->AnchoredPosition();
    Frame(pointer.position / Scale(), position);
    rect->SetAnchoredPosition(position);
  }
}

void DraggableButton::OnPointerUp(const engine::PointerEventData& event) {
  if (!clicked) return;
  auto* rect = engine::RectTransform::Of(gameObject());
  engine::Vector2 position = rect->AnchoredPosition();
  const float scale = Scale();
  const engine::Vector2 screen{static_cast<float>(engine::Screen::Width()) / scale,
                               static_cast<float>(engine::Screen::Height()) / scale};
  const engine::Vector2 pointer = event.position / scale;
  Frame(pointer, position);
  // Written before Up so that OnClick listeners find the button at its release position, and again
  // afterwards to apply the clamping.
  rect->SetAnchoredPosition(position);
  Up(pointer, position, rect->Size(), screen);
  rect->SetAnchoredPosition(position);
}

// A button disabled in mid-press forgets the press, so it does not follow the pointer when it is
// enabled again.
void DraggableButton::OnDisable() { clicked = dragging = false; }

}  // namespace QAToolsPanel
